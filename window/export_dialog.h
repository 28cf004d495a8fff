#pragma once

#include "engine/core/line_source.h"
#include "engine/limits/ad_group_sizes.h"
#include "engine/limits/keyword_limits.h"
#include "engine/rows/row_format.h"
#include "engine/sequence/column_orders.h"
#include "export_choices.h"
#include "export_columns.h"

#include <QDialog>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;

namespace quorlen {

// What an accepted export dialog asks for: the rows, and the files they go
// to.
struct ExportRows {
    std::unique_ptr<const LineSource> rows;
    std::optional<std::uint64_t> rowsPerFile; // numbered files of at most this many rows
    std::string head;                         // the head of each numbered file after the first
};

// Asks how to write an export: match types, negative, whether in every order
// of the columns, campaign and ad group (each a name or a column's
// keywords), bid, final URL and status, the Microsoft file's ad groups, and
// whether to split it into files; it shows the rows it will write, how many
// break the platforms' limits, how full the ad groups get, and the first
// rows as the file will hold them, formed by the rows the export writes. A
// choice the file cannot take is told at once, and OK waits until it is put
// right: a campaign named, an over-full ad group allowed by its tick. One class in three
// files: export_dialog.cpp (building the fields), export_dialog_choices.cpp
// (what each choice leaves open, the choices and format they make) and
// export_dialog_rows.cpp (the rows they make: figures, preview, OK).
class ExportDialog final : public QDialog {
public:
    // columns must outlive the dialog.
    ExportDialog(FileFormat format, const ExportColumns& columns, const ExportChoices& last, QWidget* parent = nullptr);

    ExportChoices choices() const;
    RowFormat rowFormat() const;
    ColumnOrders orders() const;
    // What OK accepted; no rows before.
    ExportRows takeRows();

    void accept() override;

private:
    // export_dialog.cpp
    void build(const ExportChoices& last);
    void buildFields(const ExportChoices& last);
    void buildFigures();
    void buildSplit(const ExportChoices& last);
    void layOut();
    void orderTabs();
    void nameControls();
    void describeForAssistiveTechnology();

    // export_dialog_choices.cpp
    void followChoices(); // enables what the other choices leave open
    std::size_t matchCount() const;
    // The orders the rows are written in: k! when every order is asked for.
    std::uint64_t orderCount() const;

    // export_dialog_rows.cpp
    void refresh(); // after any change of choice
    void showFigures();
    void showAdGroups();
    void showRows();
    void showWhatKeepsOk();
    std::optional<QString> problemOf(const RowFormat& format) const;
    void showListNotes();
    void showProblem(const QString& text);

    FileFormat format_;
    const ExportColumns& columns_;
    // The keywords' limit figures, counted once for each set of columns that
    // only name and each choice of orders (every order: each keyword once).
    const LimitCounts& limitsOf(std::uint32_t namingOnly, ColumnOrders orders);
    std::map<std::pair<std::uint32_t, ColumnOrders>, LimitCounts> limits_;

    // The rows of the choices shown, for the preview and for OK: built again
    // only when the choices change what they hold.
    struct Built {
        RowFormat format;
        ColumnOrders orders = ColumnOrders::Given;
        bool wanted = false; // some match type is ticked
        std::unique_ptr<const LineSource> rows;
        QString problem; // why there are no rows
        std::optional<AdGroupSizes> adGroups; // how full the rows' ad groups get
    };
    std::optional<Built> built_;
    ExportRows accepted_;

    QCheckBox* broad_ = nullptr;
    QCheckBox* phrase_ = nullptr;
    QCheckBox* exact_ = nullptr;
    QCheckBox* negative_ = nullptr;
    QCheckBox* everyOrder_ = nullptr;
    QComboBox* campaignSource_ = nullptr;
    QLineEdit* campaign_ = nullptr;
    QComboBox* adGroupSource_ = nullptr;
    QLineEdit* adGroup_ = nullptr;
    QCheckBox* namesOnly_ = nullptr;
    QLineEdit* bid_ = nullptr;
    QLineEdit* finalUrl_ = nullptr;
    QComboBox* status_ = nullptr;
    QCheckBox* createAdGroups_ = nullptr;
    QCheckBox* writeOverfull_ = nullptr;
    QCheckBox* split_ = nullptr;
    QSpinBox* rowsPerFile_ = nullptr;
    QLabel* rowsPerFileLabel_ = nullptr;
    QPlainTextEdit* preview_ = nullptr;
    QLabel* previewLabel_ = nullptr;
    QLabel* rowsLabel_ = nullptr;
    QLabel* over80_ = nullptr;
    QLabel* over10Words_ = nullptr;
    QLabel* over100_ = nullptr;
    QLabel* refusedChars_ = nullptr;
    QLabel* breakingAny_ = nullptr;
    QLabel* adGroups_ = nullptr;
    QLabel* overfull_ = nullptr;
    QLabel* fullest_ = nullptr;
    QLabel* pastLimit_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* listNotes_ = nullptr; // the ad-platform files: empty lines, repeated keywords
    QDialogButtonBox* buttons_ = nullptr;
    QFormLayout* fields_ = nullptr;
};

} // namespace quorlen
