#pragma once

#include "engine/core/line_source.h"
#include "engine/limits/keyword_limits.h"
#include "engine/rows/row_format.h"
#include "export_columns.h"

#include <QDialog>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

namespace quorlen {

// What the export dialog was last confirmed with; the next showing starts
// from there.
struct ExportChoices {
    bool broad = true;
    bool phrase = false;
    bool exact = false;
    bool negative = false;
    bool everyOrder = false; // the rows once for every order of the columns
    // Nothing while the campaign is the file's base name, so that the next
    // file's name is proposed for it.
    std::optional<QString> campaign;
    QString adGroup;
    std::optional<std::size_t> adGroupSlot; // the slot whose keywords name the ad group
};

// Asks how to write an export: match types, negative, whether in every order
// of the columns, campaign and ad group, with the rows it will write and how
// many break the platforms' limits.
// OK builds the rows, so a format the file cannot take is told here and the
// dialog stays open for it to be put right.
class ExportDialog final : public QDialog {
public:
    // columns must outlive the dialog.
    ExportDialog(FileFormat format, const ExportColumns& columns, const QString& defaultCampaign,
                 const ExportChoices& last, QWidget* parent = nullptr);

    ExportChoices choices() const;
    RowFormat rowFormat() const;
    // The rows built when OK was accepted; empty before.
    std::unique_ptr<const LineSource> takeRows() { return std::move(rows_); }

    void accept() override;

private:
    void build(const ExportChoices& last);
    void nameControls();
    void describeForAssistiveTechnology();
    void showFigures();
    void followAdGroupSource();
    void showProblem(const QString& text);
    std::size_t matchCount() const;
    // The orders the rows are written in: k! when every order is asked for.
    std::uint64_t orderCount() const;

    FileFormat format_;
    const ExportColumns& columns_;
    QString defaultCampaign_;
    LimitCounts limits_;            // the lists in the order given
    LimitCounts limitsEveryOrder_;  // every order, each keyword once
    std::unique_ptr<const LineSource> rows_;

    QCheckBox* broad_ = nullptr;
    QCheckBox* phrase_ = nullptr;
    QCheckBox* exact_ = nullptr;
    QCheckBox* negative_ = nullptr;
    QCheckBox* everyOrder_ = nullptr;
    QLineEdit* campaign_ = nullptr;
    QComboBox* adGroupSource_ = nullptr;
    QLineEdit* adGroup_ = nullptr;
    QLabel* rowsLabel_ = nullptr;
    QLabel* over80_ = nullptr;
    QLabel* over10Words_ = nullptr;
    QLabel* over100_ = nullptr;
    QLabel* problem_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

// Shows the export dialog and answers whether it was accepted. The window
// asks through this, so tests can answer without a modal loop.
class ExportAsker {
public:
    virtual ~ExportAsker() = default;
    virtual bool ask(ExportDialog& dialog) = 0;

protected:
    ExportAsker() = default;
    ExportAsker(const ExportAsker&) = default;
    ExportAsker& operator=(const ExportAsker&) = default;
};

// The real thing: runs the dialog modally.
class DialogExportAsker final : public ExportAsker {
public:
    bool ask(ExportDialog& dialog) override;
};

// Copies the used slots as they stand, shows the export dialog for the file
// at path through asker, starting from last, and gives the rows to write,
// or nothing when the dialog was cancelled. A confirmed dialog's choices
// become the new last.
std::unique_ptr<const LineSource> askForRows(ExportAsker& asker, FileFormat format, const SlotRefs& slots,
                                             const QString& path, ExportChoices& last, QWidget* parent);

} // namespace quorlen
