// Table files through Load: each kind read to its column through the column
// dialog (answered by a stub), the dialog's choices, Escape, and the errors.

#include "form1_fixture.h"

#include "application.h"
#include "keyword_file.h"
#include "memo_tidy.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <optional>
#include <string>

using quorlen::ColumnDialog;
using quorlen::test::StubColumnChooser;

class Form1TablesTest : public QObject, private quorlen::test::Form1Fixture {
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void loadsTheChosenColumn_data();
    void loadsTheChosenColumn();
    void untickedFirstRowIsData();
    void escapeLeavesTheColumnAsItWas();
    void blankTableIsAnEmptyList();
    void tableFailures_data();
    void tableFailures();

private:
    // A copy of a fixture in the test's folder, under name.
    QString fixture(const QString& fixtureName, const QString& name) const;
};

namespace {

QByteArray fixtureBytes(const QString& name)
{
    QFile file(QStringLiteral(QUORLEN_TABLE_FIXTURES "/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// UTF-8 text as UTF-16 LE behind its mark, as keyword tools export it.
QByteArray utf16Le(const QByteArray& utf8)
{
    const QString text = QString::fromUtf8(utf8);
    QByteArray bytes("\xFF\xFE");
    for (const QChar c : text)
        bytes.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
    return bytes;
}

StubColumnChooser::Answer accept()
{
    return [](ColumnDialog&) { return true; };
}

} // namespace

QString Form1TablesTest::fixture(const QString& fixtureName, const QString& name) const
{
    return file(name, fixtureBytes(fixtureName).toStdString());
}

void Form1TablesTest::loadsTheChosenColumn_data()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QString>("name");       // as the test's copy is named
    QTest::addColumn<bool>("utf16");         // the copy saved as UTF-16 LE
    QTest::addColumn<QString>("keywordRow"); // the row chosen at first: name, tab, first values
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QString>("note");

    const Lines planner{"running shoes", "trail running shoes", "laufschuhe damen"};
    const QString plannerRow = QStringLiteral("Keyword\trunning shoes; trail running shoes; laufschuhe damen");
    QTest::newRow("keyword planner, tabs below title rows")
        << "keyword_planner.csv" << "keyword_planner.csv" << false << plannerRow << planner
        << "keyword_planner.csv: column Keyword, 1 empty cell and 2 title rows above the header left out";
    QTest::newRow("keyword planner as UTF-16")
        << "keyword_planner.csv" << "keyword_planner.csv" << true << plannerRow << planner
        << "keyword_planner.csv: read as UTF-16\nkeyword_planner.csv: column Keyword, 1 empty cell and 2 title rows above the header left out";
    // A spreadsheet's CSV saved on a Western European Windows.
    QTest::newRow("Windows-1252, semicolons")
        << "windows1252.csv" << "w.csv" << false << "Keyword\tlaufschuhe herren; stra\u00dfenschuhe; gr\u00f6\u00dfe 44 schuhe"
        << Lines{"laufschuhe herren", "stra\xC3\x9F" "enschuhe", "gr\xC3\xB6\xC3\x9F" "e 44 schuhe",
                 "caf\xC3\xA9 cr\xC3\xA8me tasse", "wanderschuhe; wasserdicht", "fr\xC3\xBChjahr sneaker"}
        << "w.csv: read as WINDOWS-1252";
    QTest::newRow("quoted CSV fields") << "quoted.csv" << "quoted.csv" << false
                                       << "Keyword\tshoes, red; 12\" pizza; two lines"
                                       << Lines{"shoes, red", "12\" pizza", "two lines", "plain"} << QString();
    QTest::newRow("TSV, name in capitals") << "plain.tsv" << "QUERIES.TSV" << false << "Query\tred shoes; blue boots"
                                           << Lines{"red shoes", "blue boots"} << QString();
    QTest::newRow("xlsx from openpyxl")
        << "openpyxl.xlsx" << "k.xlsx" << false << "Keyword\tred shoes; blue boots; caf\u00e9 cr\u00e8me"
        << Lines{"red shoes", "blue boots", "caf\xC3\xA9 cr\xC3\xA8me", "two lines"}
        << "k.xlsx: column Keyword, 1 empty cell and 1 title row above the header left out";
    QTest::newRow("xlsx from XlsxWriter, inline strings")
        << "xlsxwriter_constant_memory.xlsx" << "k.xlsx" << false
        << "Search term\tred shoes; blue suede boots; shoes sale"
        << Lines{"red shoes", "blue suede boots", "shoes sale", "TRUE", "carriage return"}
        << "k.xlsx: column Search term, 1 empty cell left out";
    QTest::newRow("Google Ads report: its totals rows left out")
        << "google_ads_report.csv" << "report.csv" << false << "Search term\tred running shoes; Total: war game; trail shoes"
        << Lines{"red running shoes", "Total: war game", "trail shoes"}
        << "report.csv: column Search term, 2 summary rows and 2 title rows above the header left out";
    QTest::newRow("Microsoft Advertising report: its footer left out")
        << "microsoft_ads_report.csv" << "ms.csv" << false << "SearchQuery\tred shoes; blue boots; cheap sandals"
        << Lines{"red shoes", "blue boots", "cheap sandals"}
        << "ms.csv: column SearchQuery, 1 summary row and 9 title rows above the header left out";
    QTest::newRow("ods") << "sheet.ods" << "k.Ods" << false << "Keywords\tred shoes; wide  gap; first second"
                         << Lines{"red shoes", "wide  gap", "first second", "one two", "again", "again", "42"}
                         << "k.Ods: column Keywords, 1 empty cell and 1 title row above the header left out";
}

void Form1TablesTest::loadsTheChosenColumn()
{
    QFETCH(QString, fixture);
    QFETCH(QString, name);
    QFETCH(bool, utf16);
    QFETCH(QString, keywordRow);
    QFETCH(Lines, lines);
    QFETCH(QString, note);
    const QByteArray bytes = fixtureBytes(fixture);
    QVERIFY(!bytes.isEmpty());
    form().Memo3->setPlainText(QStringLiteral("typed"));
    QSignalSpy changes(form().Memo3, &QPlainTextEdit::textChanged);
    columnChooser_->answers = {accept()};

    loadThrough(2, file(name, (utf16 ? utf16Le(bytes) : bytes).toStdString()));

    QCOMPARE(columnChooser_->showings.size(), 1u);
    const StubColumnChooser::Showing& shown = columnChooser_->showings.front();
    QVERIFY(shown.current >= 0);
    QCOMPARE(shown.columns.at(shown.current), keywordRow);
    QCOMPARE(slotLines(*form().Memo3, *form().CheckBox3), lines);
    QVERIFY(form().CheckBox3->isChecked());
    QCOMPARE(changes.count(), 1);
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: %1").arg(lines.size()));
    QCOMPARE(form().Memo3->toolTip(), note);
    // One step back, as for a keyword list.
    form().Memo3->undo();
    QCOMPARE(form().Memo3->toPlainText(), QStringLiteral("typed"));
}

// Unticked, the header row is the first row of values and the columns go by
// number; the person then picks another column.
void Form1TablesTest::untickedFirstRowIsData()
{
    QStringList unticked;
    columnChooser_->answers = {[&](ColumnDialog& dialog) {
        dialog.findChild<QCheckBox*>(QStringLiteral("firstRowHoldsNames"))->setChecked(false);
        unticked = quorlen::test::columnRows(dialog);
        auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("columns"));
        list->setCurrentItem(list->topLevelItem(1));
        return true;
    }};
    loadThrough(0, fixture(QStringLiteral("plain.tsv"), QStringLiteral("k.tsv")));

    QCOMPARE(columnChooser_->showings.front().columns,
             (QStringList{"Query\tred shoes; blue boots", "Clicks\t12; 7"}));
    QCOMPARE(unticked, (QStringList{"Column 1\tQuery; red shoes; blue boots", "Column 2\tClicks; 12; 7"}));
    QCOMPARE(slotLines(*form().Memo1, *form().CheckBox1), (Lines{"Clicks", "12", "7"}));
}

void Form1TablesTest::escapeLeavesTheColumnAsItWas()
{
    form().Memo4->setPlainText(QStringLiteral("keep"));
    form().Label2->setText(QStringLiteral("Done: 50%"));
    QSignalSpy changes(form().Memo4, &QPlainTextEdit::textChanged);
    columnChooser_->answers = {[](ColumnDialog&) { return false; }};

    loadThrough(3, fixture(QStringLiteral("plain.tsv"), QStringLiteral("k.tsv")));

    QCOMPARE(form().Memo4->toPlainText(), QStringLiteral("keep"));
    QVERIFY(!form().CheckBox4->isChecked());
    QCOMPARE(changes.count(), 0);
    QVERIFY(!form().Memo4->document()->isUndoAvailable());
    // As a cancelled Load: the handler's last step still runs.
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%"));
    // The Load dialog remembers the file all the same.
    QCOMPARE(chooser_->showings.size(), 1u);
}

// As an empty keyword file: nothing to choose, so no question.
void Form1TablesTest::blankTableIsAnEmptyList()
{
    form().Memo3->setPlainText(QStringLiteral("keep"));
    loadThrough(2, file(QStringLiteral("k.csv"), "\n,,\n\n"));
    QVERIFY(columnChooser_->showings.empty());
    QVERIFY(form().Memo3->document()->isEmpty());
    QVERIFY(form().CheckBox3->isChecked());
}

void Form1TablesTest::tableFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("asked"); // whether the column dialog opens first
    QTest::addColumn<QString>("message");

    QTest::newRow("not a workbook") << "k.xlsx" << QByteArray("Keyword\nred shoes\n") << false
                                    << "Cannot read file %1: not a zip file (a workbook is one)";
    QTest::newRow("quote never closed") << "k.csv" << QByteArray("Keyword,Note\n\"red shoes,x\nblue,y\n") << false
                                        << "Cannot read file %1: the quoted field that starts on line 2 has no "
                                           "closing quote.";
    QTest::newRow("UTF-16 without a mark")
        << "k.csv" << QByteArray("K\0w\0,\0N\0\n\0a\0,\0b\0\n\0", 18) << false
        << "Cannot read file %1: looks like UTF-16 without a byte-order mark; save it as UTF-8, or as UTF-16 "
           "with a mark.";
    const std::string longCell(quorlen::MemoCapacity{}.lineBytes + 1, 'x');
    QTest::newRow("a cell beyond capacity")
        << "k.csv" << QByteArray::fromStdString("Keyword,Note\n" + longCell + ",n\n") << true
        << "Text exceeds memo capacity.";
}

void Form1TablesTest::tableFailures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, asked);
    QFETCH(QString, message);
    form().Memo3->setPlainText(QStringLiteral("keep"));
    if (asked)
        columnChooser_->answers = {accept()};

    quorlen::test::ErrorBoxCatcher catcher;
    loadThrough(2, file(name, bytes.toStdString()));

    QCOMPARE(catcher.boxes.size(), 1u);
    QCOMPARE(catcher.boxes.front().text, message.contains(QLatin1String("%1")) ? message.arg(path(name)) : message);
    QCOMPARE(columnChooser_->showings.size(), asked ? 1u : 0u);
    QCOMPARE(form().Memo3->toPlainText(), QStringLiteral("keep"));
    QVERIFY(!form().CheckBox3->isChecked());
}

QUORLEN_TEST_MAIN(Form1TablesTest)
#include "form1_tables_test.moc"
