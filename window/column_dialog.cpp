#include "column_dialog.h"

#include "tables/table_file.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace quorlen {

namespace {

// A cell as one line of the list: its line breaks shown as spaces, as the
// cell will arrive.
QString shown(const std::string& cell)
{
    QString text = QString::fromUtf8(cell.data(), static_cast<qsizetype>(cell.size()));
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

QString columnName(const TableColumn& column, std::size_t index)
{
    if (column.header.empty())
        return QStringLiteral("Column %1").arg(index + 1);
    return shown(column.header);
}

} // namespace

ColumnDialog::ColumnDialog(const TableFile& file, QWidget* parent)
    : QDialog(parent), file_(file)
{
    setObjectName(QStringLiteral("ColumnDialog"));
    setWindowTitle(QStringLiteral("Choose a column"));
    build();
    showColumns(false);
    resize(560, 340);
}

void ColumnDialog::build()
{
    const QString name = QFileInfo(QString::fromStdString(file_.name())).fileName();
    auto* caption = new QLabel(QStringLiteral("&Which column of %1 holds the keywords?").arg(name), this);
    caption->setWordWrap(true);

    columns_ = new QTreeWidget(this);
    columns_->setObjectName(QStringLiteral("columns"));
    columns_->setColumnCount(2);
    columns_->setHeaderLabels({QStringLiteral("Column"), QStringLiteral("First values")});
    columns_->setRootIsDecorated(false);
    columns_->setUniformRowHeights(true);
    columns_->setAllColumnsShowFocus(true);
    columns_->header()->setStretchLastSection(true);
    columns_->setAccessibleName(QStringLiteral("Columns"));
    columns_->setAccessibleDescription(QStringLiteral("Each column of the table with its first three values"));
    caption->setBuddy(columns_);

    firstRowHoldsNames_ = new QCheckBox(QStringLiteral("The first row holds the column &names"), this);
    firstRowHoldsNames_->setObjectName(QStringLiteral("firstRowHoldsNames"));
    firstRowHoldsNames_->setChecked(true);
    firstRowHoldsNames_->setAccessibleDescription(
        QStringLiteral("Unticked, the first row is read as keywords and the columns go by number"));

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->setObjectName(QStringLiteral("buttons"));
    QPushButton* load = buttons_->button(QDialogButtonBox::Ok);
    load->setText(QStringLiteral("&Load"));
    load->setDefault(true);
    load->setAccessibleDescription(QStringLiteral("Load the chosen column's values (Enter)"));
    buttons_->button(QDialogButtonBox::Cancel)
        ->setAccessibleDescription(QStringLiteral("Load nothing (Escape)"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(columns_);
    layout->addWidget(firstRowHoldsNames_);
    layout->addWidget(buttons_);

    connect(buttons_, &QDialogButtonBox::accepted, this, &ColumnDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &ColumnDialog::reject);
    // Not activated: with single-click activation a click would load.
    connect(columns_, &QTreeWidget::itemDoubleClicked, this, &ColumnDialog::accept);
    connect(columns_, &QTreeWidget::currentItemChanged, this, &ColumnDialog::followCurrent);
    connect(firstRowHoldsNames_, &QCheckBox::toggled, this, [this] { showColumns(true); });

    setTabOrder(columns_, firstRowHoldsNames_);
    setTabOrder(firstRowHoldsNames_, load);
    setTabOrder(load, buttons_->button(QDialogButtonBox::Cancel));
    columns_->setFocus();
}

// The columns as the tick reads the table. A person's choice stays chosen
// when the tick changes; at first the keyword column is.
void ColumnDialog::showColumns(bool keepRow)
{
    const int kept = columns_->currentIndex().row();
    const TableColumns table = file_.columns(firstRowHoldsNames_->isChecked());
    columns_->clear();
    // A report's totals and footer are no values: the person hears why a
    // row they see in the file is not among them.
    const QString summaryNote =
        table.summaryRows == 0 ? QString()
        : table.summaryRows == 1
            ? QStringLiteral("\n(1 summary row of the report left out)")
            : QStringLiteral("\n(%1 summary rows of the report left out)").arg(table.summaryRows);
    for (std::size_t c = 0; c < table.columns.size(); ++c) {
        const TableColumn& column = table.columns[c];
        QStringList values;
        for (const std::string& value : column.preview)
            values << shown(value);
        auto* item = new QTreeWidgetItem(columns_, {columnName(column, c), values.join(QLatin1String("; "))});
        item->setToolTip(1, values.join(QLatin1Char('\n')) + summaryNote);
    }
    int row = keepRow && kept >= 0 ? kept : static_cast<int>(table.keywordColumn.value_or(0));
    row = std::min(row, columns_->topLevelItemCount() - 1);
    if (row >= 0)
        columns_->setCurrentItem(columns_->topLevelItem(row));
    columns_->resizeColumnToContents(0);
    followCurrent();
}

void ColumnDialog::followCurrent()
{
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(columns_->currentItem() != nullptr);
}

ColumnChoice ColumnDialog::choice() const
{
    return {static_cast<std::size_t>(std::max(columns_->currentIndex().row(), 0)), firstRowHoldsNames_->isChecked()};
}

bool DialogColumnChooser::choose(ColumnDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

} // namespace quorlen
