// The column dialog of a table file: what it lists and chooses to begin
// with, the first-row tick, and the real dialog driven with keys.

#include "application.h"
#include "column_dialog.h"
#include "tables/table_file.h"
#include "test_support.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <optional>
#include <string>

using quorlen::ColumnChoice;
using quorlen::ColumnDialog;
using quorlen::TableFile;
using quorlen::TableKind;

Q_DECLARE_METATYPE(std::optional<ColumnChoice>)

class ColumnDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void listsTheColumnsAndChoosesTheKeywords_data();
    void listsTheColumnsAndChoosesTheKeywords();
    void tickReadsTheFirstRowAsNamesOrData();
    void tooltipTellsOfSummaryRows();
    void keys_data();
    void keys();
};

namespace {

TableFile csv(const char* text)
{
    return TableFile::fromContents(text, TableKind::Csv, "/data/k.csv");
}

QTreeWidget& list(ColumnDialog& dialog)
{
    return *dialog.findChild<QTreeWidget*>(QStringLiteral("columns"));
}

QCheckBox& tick(ColumnDialog& dialog)
{
    return *dialog.findChild<QCheckBox*>(QStringLiteral("firstRowHoldsNames"));
}

} // namespace

void ColumnDialogTest::listsTheColumnsAndChoosesTheKeywords_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("current");

    QTest::newRow("the keyword column")
        << "Volume,Keyword,\n1,red,x\n2,\"big\nblue\",\n3,green,z\n4,grey,w\n"
        << QStringList{"Volume\t1; 2; 3", "Keyword\tred; big blue; green", "Column 3\tx; z; w"} << 1;
    QTest::newRow("title rows above the header")
        << "Report\nFrom 1 May\nA,Search term\n1,red\n"
        << QStringList{"A\t1", "Search term\tred"} << 1;
    QTest::newRow("no keyword header: the first") << "A,B\n1,2\n" << QStringList{"A\t1", "B\t2"} << 0;
    QTest::newRow("two keyword headers: the first")
        << "Search term,Keyword\nred shoes,shoes\n" << QStringList{"Search term\tred shoes", "Keyword\tshoes"} << 0;
}

void ColumnDialogTest::listsTheColumnsAndChoosesTheKeywords()
{
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QFETCH(int, current);
    const TableFile file = csv(text.toUtf8().constData());
    ColumnDialog dialog(file);

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Choose a column"));
    QCOMPARE(quorlen::test::columnRows(dialog), rows);
    QCOMPARE(list(dialog).currentIndex().row(), current);
    QCOMPARE(dialog.choice(), (ColumnChoice{static_cast<std::size_t>(current), true}));
    QCOMPARE(list(dialog).accessibleName(), QStringLiteral("Columns"));
}

// Unticked, the header row is a row of values and the columns go by number;
// the row a person chose stays chosen either way.
void ColumnDialogTest::tickReadsTheFirstRowAsNamesOrData()
{
    const TableFile file = csv("Volume,Keyword\n1,red\n2,blue\n");
    ColumnDialog dialog(file);
    QVERIFY(tick(dialog).isChecked());
    list(dialog).setCurrentItem(list(dialog).topLevelItem(0));

    tick(dialog).setChecked(false);
    QCOMPARE(quorlen::test::columnRows(dialog),
             (QStringList{"Column 1\tVolume; 1; 2", "Column 2\tKeyword; red; blue"}));
    QCOMPARE(dialog.choice(), (ColumnChoice{0, false}));

    tick(dialog).setChecked(true);
    QCOMPARE(quorlen::test::columnRows(dialog), (QStringList{"Volume\t1; 2", "Keyword\tred; blue"}));
    QCOMPARE(dialog.choice(), (ColumnChoice{0, true}));
}

// A report's totals rows are no values: the previews leave them out and
// their tooltips say so.
void ColumnDialogTest::tooltipTellsOfSummaryRows()
{
    const TableFile file = csv("Search term,Clicks\nred,1\nTotal: Search terms,1\nTotal: Account,1\n");
    ColumnDialog dialog(file);
    QCOMPARE(quorlen::test::columnRows(dialog), (QStringList{"Search term\tred", "Clicks\t1"}));
    QCOMPARE(list(dialog).topLevelItem(0)->toolTip(1), QStringLiteral("red\n(2 summary rows of the report left out)"));
    tick(dialog).setChecked(false); // no header, no report: every row a value
    QCOMPARE(list(dialog).topLevelItem(0)->toolTip(1), QStringLiteral("Search term\nred\nTotal: Search terms"));
}

void ColumnDialogTest::keys_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<std::optional<ColumnChoice>>("chosen");

    QTest::newRow("Enter loads the keyword column") << QList<int>{Qt::Key_Return}
                                                    << std::optional(ColumnChoice{1, true});
    QTest::newRow("Up, then keypad Enter") << QList<int>{Qt::Key_Up, Qt::Key_Enter}
                                           << std::optional(ColumnChoice{0, true});
    QTest::newRow("Tab to the tick, Space, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Space, Qt::Key_Return}
                                                   << std::optional(ColumnChoice{1, false});
    QTest::newRow("Escape loads nothing") << QList<int>{Qt::Key_Down, Qt::Key_Escape}
                                          << std::optional<ColumnChoice>();
}

// The real dialog, modal as the window shows it, answered with keys sent to
// whatever in it has the focus.
void ColumnDialogTest::keys()
{
    QFETCH(QList<int>, keys);
    QFETCH(std::optional<ColumnChoice>, chosen);
    const TableFile file = csv("Volume,Keyword\n1,red\n2,blue\n");
    ColumnDialog dialog(file);
    bool stuck = false;
    QTimer::singleShot(0, &dialog, [&] {
        for (const int key : keys) {
            QWidget* focus = dialog.focusWidget();
            QTest::keyClick(focus ? focus : &dialog, static_cast<Qt::Key>(key),
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        }
        // Never left waiting on a dialog that the keys did not close.
        stuck = dialog.isVisible();
        if (stuck)
            dialog.reject();
    });

    quorlen::DialogColumnChooser real;
    const bool accepted = real.choose(dialog);

    QVERIFY(!stuck);
    QCOMPARE(accepted, chosen.has_value());
    if (chosen)
        QCOMPARE(dialog.choice(), *chosen);
}

QUORLEN_TEST_MAIN(ColumnDialogTest)
#include "column_dialog_test.moc"
