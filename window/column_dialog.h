#pragma once

#include <QDialog>

#include <cstddef>

class QCheckBox;
class QDialogButtonBox;
class QTreeWidget;

namespace quorlen {

class TableFile;

// The column of a table file a person chose, and whether its first row
// holds the column names.
struct ColumnChoice {
    std::size_t column = 0;
    bool firstRowHoldsNames = true;

    bool operator==(const ColumnChoice&) const = default;
};

// "Choose a column": the table's columns by header, each with its first
// three values, the keyword column chosen to begin with (else the first),
// and the tick "The first row holds the column names"; unticked, the header
// row is data and the columns go by number. Enter loads the chosen column,
// Escape nothing.
class ColumnDialog final : public QDialog {
    Q_OBJECT

public:
    // file must outlive the dialog.
    explicit ColumnDialog(const TableFile& file, QWidget* parent = nullptr);

    ColumnChoice choice() const;

private:
    void build();
    void showColumns(bool keepRow);
    void followCurrent();

    const TableFile& file_;
    QTreeWidget* columns_ = nullptr;
    QCheckBox* firstRowHoldsNames_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
};

// Shows the column dialog and answers whether it was accepted. The window
// asks through this, so tests can answer without a modal loop.
class ColumnChooser {
public:
    virtual ~ColumnChooser() = default;
    virtual bool choose(ColumnDialog& dialog) = 0;

protected:
    ColumnChooser() = default;
    ColumnChooser(const ColumnChooser&) = default;
    ColumnChooser& operator=(const ColumnChooser&) = default;
};

// The real thing: runs the dialog modally.
class DialogColumnChooser final : public ColumnChooser {
public:
    bool choose(ColumnDialog& dialog) override;
};

} // namespace quorlen
