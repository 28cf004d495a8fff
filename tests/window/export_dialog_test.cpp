// The export dialog itself: its figures of rows and limits, every order's,
// the preview of the file's first rows, the choices a file cannot take, its
// keys and its names for screen readers.

#include "export_fixture.h"

#include "application.h"
#include "engine/limits/row_limits.h"
#include "engine/rows/row_source.h"
#include "tests/engine/support/csv_reader.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

using quorlen::ExportDialog;
using quorlen::FileFormat;
using quorlen::MatchType;
using namespace quorlen::test;

// Builds an ExportDialog from small in-memory columns, sets its controls by object name and
// compares the labels, the preview and the exported rows with figures worked out by hand or by the
// engine. Choices go in through control() and tick(), results come out through label(), preview()
// and choices(), and takeRows() hands over the rows once OK has been accepted. Each test makes its
// own columns and dialogs, so no state passes from one to the next. The table-driven tests carry a
// DialogSetting in their rows, a step run on the fresh dialog before anything is checked. Only the
// keyboard test calls show(), since it needs real focus.
class ExportDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The keyboard test closes its dialogs while others are still to come. With Qt's default,
    // closing the last window would ask the application to quit.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void dialogShowsRowsAndLimits();
    void dialogShowsEveryOrdersFigures();
    void dialogKeepsOneColumnsOrderTick();
    void dialogTakesNamesOnlyFromAColumn();
    void dialogRefusesAnOverfullAdGroupUntilTicked();
    // Qt Test pairs a slot with the one of the same name plus _data: the table is filled first,
    // then the test runs once for each of its rows. Renaming one means renaming both.
    void previewShowsTheFirstRowsAsWritten_data();
    void previewShowsTheFirstRowsAsWritten();
    void previewFollowsTheChoices();
    void fieldsFollowTheChoices_data();
    void fieldsFollowTheChoices();
    void dialogRefusesChoicesTheFileCannotTake_data();
    void dialogRefusesChoicesTheFileCannotTake();
    void dialogNotesEmptyLinesAndRepeatedKeywords();
    void dialogKeyboard();
    void dialogNamesForScreenReaders_data();
    void dialogNamesForScreenReaders();
};

// Each line of the first column breaks a known set of limits, so every figure can be told from the
// number of lines behind it.
void ExportDialogTest::dialogShowsRowsAndLimits()
{
    // Joined by a space: 87 characters, 11 words, 101 characters, and a
    // comma, which Google Ads refuses.
    const std::string k85(85, 'k');
    const std::string k99(99, 'n');
    // The second brace gives the columns' places in the window, counted from zero, so the second
    // list here is the window's column 3. Five lines by two give ten keywords, two for each line
    // of the first column.
    const quorlen::ExportColumns columns{{column({"a", k85, "w w w w w w w w w w", k99, "c,d"}), column({"x", "y"})},
                                        {0, 2}};
    ExportDialog dialog(FileFormat::GoogleAds, columns, {}, nullptr);

    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 10"));
    // The lines of 85 and 99 letters give two rows each, of 87 and 101 characters: 2 + 2 = 4.
    QCOMPARE(label(dialog, "over80Chars"), QStringLiteral("Google Ads, over 80 characters: 4"));
    // Ten words become eleven once "x" or "y" is added, at only 21 characters, so these two rows
    // break this limit alone.
    QCOMPARE(label(dialog, "over10Words"), QStringLiteral("Google Ads, over 10 words: 2"));
    // The Microsoft Advertising figure is shown in a Google Ads dialog as well: the figures
    // describe the keywords, not just the chosen format.
    QCOMPARE(label(dialog, "over100Chars"), QStringLiteral("Microsoft Advertising, over 100 characters: 2"));
    QCOMPARE(label(dialog, "refusedChars"), QStringLiteral("Google Ads, refused characters: 2"));
    // A row is counted once however many limits it breaks. The 101-character rows are over both 80
    // and 100, so the sum is 4 long + 2 wordy + 2 with a comma = 8, not 10.
    QCOMPARE(label(dialog, "breakingAny"), QStringLiteral("Breaking any limit: 8"));
    // The campaign is named by the person, never proposed from the file.
    QCOMPARE(control<QLineEdit>(dialog, "campaign").text(), QString());

    // Every match type is a row of its own.
    control<QCheckBox>(dialog, "exact").setChecked(true);
    // Broad was ticked from the start, so exact is the second match type and each row figure
    // doubles.
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 20"));
    QCOMPARE(label(dialog, "over80Chars"), QStringLiteral("Google Ads, over 80 characters: 8"));
    QCOMPARE(label(dialog, "over100Chars"), QStringLiteral("Microsoft Advertising, over 100 characters: 4"));
    QCOMPARE(label(dialog, "refusedChars"), QStringLiteral("Google Ads, refused characters: 4"));
    QCOMPARE(label(dialog, "breakingAny"), QStringLiteral("Breaking any limit: 16"));

    // Split, the rows say how many files they fill.
    control<QCheckBox>(dialog, "split").setChecked(true);
    control<QSpinBox>(dialog, "rowsPerFile").setValue(6);
    // Twenty rows at six a file fill three files and leave two rows for a fourth, so the count is
    // rounded up.
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 20, in 4 files"));
    // Rows that fill the last file exactly must not open an empty one after it. This also covers
    // the singular "file".
    control<QSpinBox>(dialog, "rowsPerFile").setValue(20);
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 20, in 1 file"));

    // The arguments of tick() are broad, phrase and exact, in that order. With no match type there
    // is nothing to write, and zero rows fill zero files.
    tick(dialog, false, false, false);
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 0, in 0 files"));
    QVERIFY(!button(dialog, QDialogButtonBox::Ok).isEnabled());
    // One missing choice is supplied at a time: first the ad group, then a match type, then the
    // campaign. OK must stay disabled until the last of them is there.
    control<QLineEdit>(dialog, "adGroup").setText(QStringLiteral("Group"));
    QVERIFY(!button(dialog, QDialogButtonBox::Ok).isEnabled());
    control<QCheckBox>(dialog, "phrase").setChecked(true);
    QVERIFY(!button(dialog, QDialogButtonBox::Ok).isEnabled());
    QCOMPARE(label(dialog, "problem"), QStringLiteral("the Google Ads file needs a campaign"));
    control<QLineEdit>(dialog, "campaign").setText(QStringLiteral("Spring"));
    QVERIFY(button(dialog, QDialogButtonBox::Ok).isEnabled());
    QCOMPARE(dialog.choices().campaign, QStringLiteral("Spring"));

    // The ad group's name is only asked for when no column names it.
    auto& sources = control<QComboBox>(dialog, "adGroupSource");
    // The entries are the typed name, then one for each column taking part. The last one says
    // column 3, the window's number, although it is only the export's second column.
    QCOMPARE(sources.count(), 3);
    QCOMPARE(sources.itemText(2), QStringLiteral("The keywords of column 3"));
    QVERIFY(control<QLineEdit>(dialog, "adGroup").isEnabled());
    sources.setCurrentIndex(2);
    QVERIFY(!control<QLineEdit>(dialog, "adGroup").isEnabled());
}

// Checks the dialog against both the engine's own counts and fixed numbers, then with a product
// too large for 64 bits.
void ExportDialogTest::dialogShowsEveryOrdersFigures()
{
    // Joined by a space: 87 characters, 11 words, 101 characters, with one
    // or two more parts.
    const std::string k85(85, 'k');
    const std::string k99(99, 'n');
    const quorlen::ExportColumns columns{
        {column({"a", k85, "w w w w w w w w w w", k99}), column({"x", "y"}), column({"", "zz"})}, {0, 2, 4}};
    ExportDialog dialog(FileFormat::GoogleAds, columns, {}, nullptr);
    auto& everyOrder = control<QCheckBox>(dialog, "everyOrder");
    QVERIFY(everyOrder.isEnabled());
    QVERIFY(!everyOrder.isChecked());
    // 4 × 2 × 2 lines in the one order shown, broad match only.
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 16"));

    // Every figure counts the rows of all orders, as the engine counts them
    // order by order: a keyword made with the third list's empty line, such
    // as "a x", comes once per order of the other two lists, not three times.
    everyOrder.setChecked(true);
    control<QCheckBox>(dialog, "exact").setChecked(true);
    // Of the 16 keywords, the 8 with "zz" have three parts and come in all 6 orders, 48 rows. The
    // 8 with the empty line have two parts and come in 2 orders, 16 rows. That makes 64, and 128
    // in two match types, where plain multiplying would give 16 × 6 × 2 = 192.
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 128 (6 column orders)"));
    quorlen::RowFormat format;
    format.file = FileFormat::GoogleAds;
    format.matches = {MatchType::Broad, MatchType::Exact};
    // The range starts at row 0 and takes in all 128 rows. If the lists above change, this number
    // has to change with them, or the engine counts a different stretch than the dialog does.
    const quorlen::LimitCounts all = quorlen::rowLimitCounts(columns.lines, format, quorlen::ColumnOrders::All,
                                                             {quorlen::WideCount(), quorlen::WideCount(128)});
    const auto text = [](const quorlen::WideCount& count) { return QString::fromStdString(count.toString()); };
    QCOMPARE(label(dialog, "over80Chars"), QStringLiteral("Google Ads, over 80 characters: ") + text(all.over80Chars));
    QCOMPARE(label(dialog, "over10Words"), QStringLiteral("Google Ads, over 10 words: ") + text(all.over10Words));
    QCOMPARE(label(dialog, "over100Chars"),
             QStringLiteral("Microsoft Advertising, over 100 characters: ") + text(all.over100Chars));
    // A literal beside the engine's count, so that the dialog and the engine agreeing on a wrong
    // number would still fail. Two of the four first lines are too long in any order, which is
    // half of the 128 rows.
    QCOMPARE(label(dialog, "over80Chars"), QStringLiteral("Google Ads, over 80 characters: 64"));

    // Unticking must bring back the figures of the single order: 16 keywords in two match types,
    // half of them too long.
    everyOrder.setChecked(false);
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 32"));
    QCOMPARE(label(dialog, "over80Chars"), QStringLiteral("Google Ads, over 80 characters: 16"));

    // Five lists of 100,000 lines: beyond 64 bits, told exactly, and at once.
    std::vector<quorlen::PaddedLines> big(5);
    // Every line differs and none is empty, so no keyword is made twice with fewer parts and the
    // row count is a plain product.
    for (int i = 0; i < 100000; ++i) {
        for (quorlen::PaddedLines& lines : big)
            lines.append("kw" + std::to_string(i));
    }
    const quorlen::ExportColumns many{std::move(big), {0, 1, 2, 3, 4}};
    quorlen::ExportChoices last;
    last.everyOrder = true;
    ExportDialog large(FileFormat::Lines, many, last, nullptr);
    // 100,000 to the fifth power is 10^25, times 5! = 120 orders gives 1.2 × 10^27. An unsigned
    // 64-bit number ends near 1.8 × 10^19.
    QCOMPARE(label(large, "rows"), QStringLiteral("Rows to write: 1200000000000000000000000000 (120 column orders)"));
}

void ExportDialogTest::dialogKeepsOneColumnsOrderTick()
{
    // One column has one order: the box is hidden, never shown ticked but
    // greyed, and its tick waits for an export of more.
    const quorlen::ExportColumns columns{{column({"a", "b"})}, {1}};
    // The single column is the window's second, so its place there is 1 though it is the only one
    // in the export.
    quorlen::ExportChoices last;
    last.everyOrder = true;
    ExportDialog dialog(FileFormat::Lines, columns, last, nullptr);
    QVERIFY(control<QCheckBox>(dialog, "everyOrder").isHidden());
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 2"));
    // Accepting must not write the hidden box back as unticked: choices() still reports the
    // remembered tick, while the rows handed over are those of the one order.
    QVERIFY(pressOk()(dialog));
    QVERIFY(dialog.choices().everyOrder);
    const quorlen::ExportRows rows = dialog.takeRows();
    QVERIFY(rows.rows);
    QCOMPARE(rows.rows->lineCount(), quorlen::WideCount(2));
    // No row limit comes with the rows as long as the split box is not ticked.
    QVERIFY(!rows.rowsPerFile);
}

void ExportDialogTest::dialogRefusesAnOverfullAdGroupUntilTicked()
{
    // Ad groups "a" (2 lines) and "b" (1 line) of 12,000 keywords in two
    // match types: 48,000 and 24,000 rows, as --check counts them.
    std::vector<std::string> keywords;
    for (int i = 0; i < 12000; ++i)
        keywords.push_back("k" + std::to_string(i));
    // The ad group "a" stands on two lines, so its keywords have to be added up over both.
    // Counting line by line would find 24,000 rows for each and miss that "a" gets twice as many.
    const quorlen::ExportColumns columns{{column({"b", "a", "a"}), column(keywords)}, {0, 1}};
    // Both file formats share the limit and its wording, so the same figures must hold for each.
    for (const FileFormat format : {FileFormat::GoogleAds, FileFormat::MicrosoftAds}) {
        ExportDialog dialog(format, columns, {}, nullptr);
        auto& ok = button(dialog, QDialogButtonBox::Ok);
        auto& anyway = control<QCheckBox>(dialog, "writeOverfull");
        control<QLineEdit>(dialog, "campaign").setText(QStringLiteral("Spring"));
        // Entry 0 is the typed name, so entry 1 is the export's first column, the one with "b",
        // "a", "a".
        control<QComboBox>(dialog, "adGroupSource").setCurrentIndex(1);
        tick(dialog, true, false, true);
        QCOMPARE(label(dialog, "adGroups"), QStringLiteral("Ad groups: 2"));
        QCOMPARE(label(dialog, "overfullAdGroups"), QStringLiteral("Ad groups over 20000 keywords: 2"));
        QCOMPARE(label(dialog, "fullestAdGroup"), QStringLiteral("Keywords in the fullest ad group: 48000"));
        // Only the excess counts: 48,000 − 20,000 = 28,000 for "a" and 24,000 − 20,000 = 4,000 for
        // "b". None of the keywords breaks another limit, so the total of breaking rows is the
        // same number.
        QCOMPARE(label(dialog, "pastAdGroupLimit"), QStringLiteral("Keywords past what their ad groups take: 32000"));
        QCOMPARE(label(dialog, "breakingAny"), QStringLiteral("Breaking any limit: 32000"));
        QVERIFY(!ok.isEnabled());
        QVERIFY(!control<QLabel>(dialog, "problem").isHidden());
        // The message names the fullest ad group, "a", although "b" comes first in the column, and
        // gives the number of all over-full ones in brackets.
        QCOMPARE(label(dialog, "problem"),
                 QStringLiteral("ad group \"a\" of campaign \"Spring\" would get 48000 keywords, and an ad group takes at "
                                "most 20000 (2 ad groups would get more). Tick \"Write over-full ad groups anyway\" to "
                                "write them all the same."));
        QVERIFY(anyway.isEnabled() && !anyway.isHidden());
        // accept() is called directly, past the disabled button, and the dialog must refuse by
        // itself. The result stays at Rejected, the value a QDialog starts with.
        dialog.accept();
        QCOMPARE(dialog.result(), static_cast<int>(QDialog::Rejected));

        anyway.setChecked(true);
        QVERIFY(ok.isEnabled());
        QVERIFY(control<QLabel>(dialog, "problem").isHidden());

        // Each keyword its own ad group: none over, the tick goes and closes.
        control<QComboBox>(dialog, "adGroupSource").setCurrentIndex(2);
        // The second column has 12,000 different names, each getting 3 lines × 2 match types = 6
        // rows, far below the limit.
        QCOMPARE(label(dialog, "overfullAdGroups"), QStringLiteral("Ad groups over 20000 keywords: 0"));
        QCOMPARE(label(dialog, "breakingAny"), QStringLiteral("Breaking any limit: 0"));
        QVERIFY(!anyway.isChecked() && !anyway.isEnabled());
        QVERIFY(ok.isEnabled());
        // Going back to the over-full choice finds the tick cleared: consent given for one set of
        // ad groups does not carry over, so it has to be given again.
        control<QComboBox>(dialog, "adGroupSource").setCurrentIndex(1);
        QVERIFY(!ok.isEnabled());
        anyway.setChecked(true);
        QVERIFY(pressOk()(dialog));
        // 3 × 12,000 keywords in two match types. The count is of keyword rows alone: the
        // Microsoft Advertising file's head is not part of it, so both formats give the same
        // number.
        QCOMPARE(dialog.takeRows().rows->lineCount(), quorlen::WideCount(72000));
    }
    // Rows in no ad group show no ad group figures and no tick.
    ExportDialog lines(FileFormat::Lines, columns, {}, nullptr);
    for (const char* name : {"adGroups", "overfullAdGroups", "fullestAdGroup", "pastAdGroupLimit", "writeOverfull"})
        QVERIFY2(control<QWidget>(lines, name).isHidden(), name);
}

// A column that only names the ad groups: its text leaves the keywords and
// their figures, every order moves only the other columns, and the rows are
// the engine's for the same format, as the command line writes them.
void ExportDialogTest::dialogTakesNamesOnlyFromAColumn()
{
    // Long enough to break the 80-character limit wherever it is part of a keyword, so the figure
    // below shows whether the column's text is still being counted.
    const std::string longBrand(85, 'b');
    const quorlen::ExportColumns columns{
        {column({"Nike", longBrand}), column({"free", "cheap"}), column({"shoes"})}, {0, 1, 2}};
    ExportDialog dialog(FileFormat::GoogleAds, columns, {}, nullptr);
    control<QLineEdit>(dialog, "campaign").setText(QStringLiteral("Spring"));
    control<QCheckBox>(dialog, "negative").setChecked(true);
    auto& namesOnly = control<QCheckBox>(dialog, "namesOnly");
    // The box applies only while a column names the campaign or the ad group. With the typed name
    // chosen there is no column it could speak of.
    QVERIFY(!namesOnly.isEnabled());
    control<QComboBox>(dialog, "adGroupSource").setCurrentIndex(1);
    QVERIFY(namesOnly.isEnabled());
    // The long brand still stands in two keywords, one with "free" and one with "cheap".
    QCOMPARE(label(dialog, "over80Chars"), QStringLiteral("Google Ads, over 80 characters: 2"));
    namesOnly.setChecked(true);
    // The naming column still multiplies the rows, 2 × 2 × 1 = 4, since every keyword goes into
    // each of its ad groups. Only its text is gone from them.
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 4"));
    QCOMPARE(label(dialog, "over80Chars"), QStringLiteral("Google Ads, over 80 characters: 0"));
    control<QCheckBox>(dialog, "everyOrder").setChecked(true);
    // Two columns are left to move, so there are 2 orders instead of the 6 that three columns
    // would have.
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 8 (2 column orders)"));
    QVERIFY(pressOk()(dialog));
    QVERIFY(dialog.choices().namesOnly);

    quorlen::RowFormat format;
    format.file = FileFormat::GoogleAds;
    format.matches = {MatchType::Broad};
    format.negative = true;
    format.campaign = "Spring";
    // The engine counts the export's columns from zero, while the combo box has the typed name at
    // 0. Its entry 1 is therefore column 0 here.
    format.adGroupColumn = 0;
    format.adGroupNamesOnly = true;
    const auto expected = quorlen::makeRowSource(columns.lines, format, quorlen::ColumnOrders::All);
    const auto rows = dialog.takeRows().rows;
    QCOMPARE(rows->lineCount(), quorlen::WideCount(8));
    const std::string bytes = rows->lines(0, 8);
    QCOMPARE(bytes, expected->lines(0, 8));
    const auto records = quorlen::testing_support::readCsv(bytes);
    // The header comes along with the first row, so eight rows read back as nine records and
    // records[1] is the first keyword.
    QCOMPARE(records.size(), std::size_t{9});
    QCOMPARE(records[1], (std::vector<std::string>{"Spring", "Nike", "free shoes", "Negative Broad"}));
    // The second order starts after the four rows of the first. The ad group's name stays the same
    // while the two keyword columns change places.
    QCOMPARE(records[5], (std::vector<std::string>{"Spring", "Nike", "shoes free", "Negative Broad"}));
}

// The preview holds at most five rows. The two-by-two columns give four keywords, so rows with one
// match type show the whole file and those with two show it cut off.
void ExportDialogTest::previewShowsTheFirstRowsAsWritten_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<DialogSetting>("set");
    QTest::addColumn<QString>("expected");

    // This format has no header. The match type is in the text itself, quotes for phrase and
    // brackets for exact, and both forms of a keyword come before the next keyword.
    QTest::newRow("keywords with match types")
        << static_cast<int>(FileFormat::Lines) << DialogSetting([](ExportDialog& d) { tick(d, false, true, true); })
        << QStringLiteral("\"a x\"\n[a x]\n\"a y\"\n[a y]\n\"b x\"");
    QTest::newRow("Google Ads, named ad group")
        << static_cast<int>(FileFormat::GoogleAds) << DialogSetting([](ExportDialog& d) {
               tick(d, true, false, true);
               control<QLineEdit>(d, "adGroup").setText(QStringLiteral("G"));
           })
        << QStringLiteral("Campaign,Ad group,Keyword,Criterion Type\n"
                          "file,G,\"a x\",Broad\nfile,G,\"a x\",Exact\nfile,G,\"a y\",Broad\nfile,G,\"a y\",Exact\n"
                          "file,G,\"b x\",Broad");
    // The blanks typed around the bid are dropped, and the optional columns appear in the header
    // once they have a value. The campaign comes from the column even though the test has typed
    // "file" in the name field.
    QTest::newRow("Google Ads, campaigns and ad groups from columns, bid, final URL and status")
        << static_cast<int>(FileFormat::GoogleAds) << DialogSetting([](ExportDialog& d) {
               control<QComboBox>(d, "campaignSource").setCurrentIndex(1);
               control<QComboBox>(d, "adGroupSource").setCurrentIndex(2);
               control<QLineEdit>(d, "bid").setText(QStringLiteral(" 0.75 "));
               control<QLineEdit>(d, "finalUrl").setText(QStringLiteral("https://example.com/"));
               control<QComboBox>(d, "status").setCurrentIndex(2);
           })
        << QStringLiteral("Campaign,Ad group,Keyword,Criterion Type,Max CPC,Final URL,Status\n"
                          "a,x,\"a x\",Broad,0.75,https://example.com/,Paused\n"
                          "a,y,\"a y\",Broad,0.75,https://example.com/,Paused\n"
                          "b,x,\"b x\",Broad,0.75,https://example.com/,Paused\n"
                          "b,y,\"b y\",Broad,0.75,https://example.com/,Paused");
    // The box for creating ad groups is ticked by default, so one record for each ad group stands
    // in the head before the keywords that go into it.
    QTest::newRow("Microsoft Advertising, ad groups from a column, created")
        << static_cast<int>(FileFormat::MicrosoftAds)
        << DialogSetting([](ExportDialog& d) { control<QComboBox>(d, "adGroupSource").setCurrentIndex(1); })
        << QStringLiteral("Type,Status,Id,Parent Id,Campaign,Ad Group,Client Id,Modified Time,Keyword,Match Type,Bid,Name\n"
                          "Format Version,,,,,,,,,,,6.0\n"
                          "Ad Group,Active,,,file,a,,,,,,\nAd Group,Active,,,file,b,,,,,,\n"
                          "Keyword,Active,,,file,a,,,\"a x\",Broad,,\nKeyword,Active,,,file,a,,,\"a y\",Broad,,\n"
                          "Keyword,Active,,,file,b,,,\"b x\",Broad,,\nKeyword,Active,,,file,b,,,\"b y\",Broad,,");
    // With the box unticked the Ad Group records are left out, while the keyword rows still name
    // their ad group.
    QTest::newRow("Microsoft Advertising, ad groups that exist, a bid")
        << static_cast<int>(FileFormat::MicrosoftAds) << DialogSetting([](ExportDialog& d) {
               control<QLineEdit>(d, "adGroup").setText(QStringLiteral("G"));
               control<QCheckBox>(d, "createAdGroups").setChecked(false);
               control<QLineEdit>(d, "bid").setText(QStringLiteral("2"));
           })
        << QStringLiteral("Type,Status,Id,Parent Id,Campaign,Ad Group,Client Id,Modified Time,Keyword,Match Type,Bid,Name\n"
                          "Format Version,,,,,,,,,,,6.0\n"
                          "Keyword,Active,,,file,G,,,\"a x\",Broad,2,\nKeyword,Active,,,file,G,,,\"a y\",Broad,2,\n"
                          "Keyword,Active,,,file,G,,,\"b x\",Broad,2,\nKeyword,Active,,,file,G,,,\"b y\",Broad,2,");
}

// Compares the preview with the table's text, then accepts the dialog and compares the rows it
// hands over with that same text.
void ExportDialogTest::previewShowsTheFirstRowsAsWritten()
{
    QFETCH(int, format);
    QFETCH(DialogSetting, set);
    QFETCH(QString, expected);
    const quorlen::ExportColumns columns{{column({"a", "b"}), column({"x", "y"})}, {0, 1}};
    ExportDialog dialog(static_cast<FileFormat>(format), columns, {}, nullptr);
    // The name is typed before the row's own setting runs, so a setting can replace it or choose a
    // column instead.
    control<QLineEdit>(dialog, "campaign").setText(QStringLiteral("file"));
    set(dialog);
    QCOMPARE(preview(dialog), expected);
    QVERIFY(control<QLabel>(dialog, "problem").isHidden());

    // What OK accepts are the rows previewed.
    QVERIFY(pressOk()(dialog));
    const quorlen::ExportRows rows = dialog.takeRows();
    QVERIFY(rows.rows);
    // Reading from row 0 brings the file's head too, which the expected text includes.
    const std::string written = rows.rows->lines(quorlen::WideCount(), rows.rows->lineCount().low64());
    // The rows end in CR LF and the preview's lines in LF alone, so they are brought to one form
    // first. Only the start is compared, because the rows can go on after the five that are
    // previewed.
    QVERIFY(QString::fromStdString(written).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).startsWith(expected));
}

void ExportDialogTest::previewFollowsTheChoices()
{
    const quorlen::ExportColumns columns{{column({"a", "b"}), column({"x", "y"})}, {0, 1}};
    ExportDialog dialog(FileFormat::GoogleAds, columns, {}, nullptr);
    control<QLineEdit>(dialog, "campaign").setText(QStringLiteral("file"));
    // No ad group yet: no rows, and why.
    QCOMPARE(preview(dialog), QString());
    QCOMPARE(label(dialog, "problem"), QStringLiteral("the Google Ads file needs an ad group for positive keywords"));
    control<QLineEdit>(dialog, "adGroup").setText(QStringLiteral("G"));
    QVERIFY(control<QLabel>(dialog, "problem").isHidden());
    // Four rows fit in the preview, so its end is the file's last row.
    QVERIFY(preview(dialog).endsWith(QStringLiteral("file,G,\"b y\",Broad")));

    control<QCheckBox>(dialog, "negative").setChecked(true);
    QVERIFY(preview(dialog).endsWith(QStringLiteral("file,G,\"b y\",Negative Broad")));
    control<QLineEdit>(dialog, "campaign").setText(QStringLiteral("Shoes, red"));
    // A comma in the campaign's name makes the field quoted, which keeps it one CSV field.
    QVERIFY(preview(dialog).endsWith(QStringLiteral("\"Shoes, red\",G,\"b y\",Negative Broad")));
    control<QCheckBox>(dialog, "everyOrder").setChecked(true);
    tick(dialog, false, false, true);
    // The four keywords of the first order come first, and the fifth place goes to "x a", the
    // start of the second. mid(1) drops the header line.
    QCOMPARE(preview(dialog).split(QLatin1Char('\n')).mid(1),
             (QStringList{"\"Shoes, red\",G,\"a x\",Negative Exact", "\"Shoes, red\",G,\"a y\",Negative Exact",
                          "\"Shoes, red\",G,\"b x\",Negative Exact", "\"Shoes, red\",G,\"b y\",Negative Exact",
                          "\"Shoes, red\",G,\"x a\",Negative Exact"}));
    // Without a match type there are no rows, and the header must not be left standing alone.
    tick(dialog, false, false, false);
    QCOMPARE(preview(dialog), QString());

    // A long head shows its first lines and how many more follow.
    std::vector<std::string> groups;
    for (int i = 0; i < 20; ++i)
        groups.push_back("g" + std::to_string(i));
    const quorlen::ExportColumns many{{column(groups), column({"x"})}, {0, 1}};
    ExportDialog microsoft(FileFormat::MicrosoftAds, many, {}, nullptr);
    control<QLineEdit>(microsoft, "campaign").setText(QStringLiteral("file"));
    control<QComboBox>(microsoft, "adGroupSource").setCurrentIndex(1);
    const QStringList lines = preview(microsoft).split(QLatin1Char('\n'));
    // The head is two opening lines and 20 Ad Group records, 22 lines. Seven are shown and one
    // line stands for the other 15, which makes 8, followed by five keyword rows.
    QCOMPARE(lines.size(), 8 + 5);
    QCOMPARE(lines[2], QStringLiteral("Ad Group,Active,,,file,g0,,,,,,"));
    QCOMPARE(lines[6], QStringLiteral("Ad Group,Active,,,file,g4,,,,,,"));
    QCOMPARE(lines[7], QStringLiteral("… 15 more lines of the head …"));
    QCOMPARE(lines[8], QStringLiteral("Keyword,Active,,,file,g0,,,\"g0 x\",Broad,,"));
    QCOMPARE(lines[12], QStringLiteral("Keyword,Active,,,file,g4,,,\"g4 x\",Broad,,"));
}

void ExportDialogTest::fieldsFollowTheChoices_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<DialogSetting>("set");
    QTest::addColumn<QStringList>("enabled");

    // What both file formats offer with the default choices. The row limit is missing because the
    // split box is not ticked, and the names-only box because no column gives a name.
    const QStringList files{"campaignSource", "campaign", "adGroupSource", "adGroup", "bid", "finalUrl", "status"};
    QTest::newRow("keywords with match types: no file fields")
        << static_cast<int>(FileFormat::Lines) << DialogSetting([](ExportDialog&) {}) << QStringList{};
    QTest::newRow("Google Ads: no Ad Group records")
        << static_cast<int>(FileFormat::GoogleAds) << DialogSetting([](ExportDialog&) {}) << files;
    QTest::newRow("Microsoft Advertising")
        << static_cast<int>(FileFormat::MicrosoftAds) << DialogSetting([](ExportDialog&) {})
        << files + QStringList{"createAdGroups"};
    QTest::newRow("negatives take no bid, final URL or status")
        << static_cast<int>(FileFormat::MicrosoftAds)
        << DialogSetting([](ExportDialog& d) { control<QCheckBox>(d, "negative").setChecked(true); })
        << QStringList{"campaignSource", "campaign", "adGroupSource", "adGroup", "createAdGroups"};
    // A name taken from a column turns off the matching text field, and either such choice makes
    // the names-only box available.
    QTest::newRow("names from columns")
        << static_cast<int>(FileFormat::GoogleAds) << DialogSetting([](ExportDialog& d) {
               control<QComboBox>(d, "campaignSource").setCurrentIndex(1);
               control<QComboBox>(d, "adGroupSource").setCurrentIndex(2);
           })
        << QStringList{"campaignSource", "adGroupSource", "namesOnly", "bid", "finalUrl", "status"};
    QTest::newRow("split")
        << static_cast<int>(FileFormat::Lines)
        << DialogSetting([](ExportDialog& d) { control<QCheckBox>(d, "split").setChecked(true); })
        << QStringList{"rowsPerFile"};
}

void ExportDialogTest::fieldsFollowTheChoices()
{
    QFETCH(int, format);
    QFETCH(DialogSetting, set);
    QFETCH(QStringList, enabled);
    const quorlen::ExportColumns columns{{column({"a"}), column({"x"})}, {0, 1}};
    ExportDialog dialog(static_cast<FileFormat>(format), columns, {}, nullptr);
    set(dialog);
    for (const char* name : {"campaignSource", "campaign", "adGroupSource", "adGroup", "namesOnly", "bid", "finalUrl",
                             "status", "createAdGroups", "rowsPerFile"}) {
        // A choice that does not apply is disabled, or hidden, never shown ticked but greyed.
        auto& field = control<QWidget>(dialog, name);
        // The dialog is not shown here, so isVisible() would be false for every field. isHidden()
        // tells only what was hidden on purpose. A field outside the expected list may be either
        // disabled or hidden.
        QVERIFY2((field.isEnabled() && !field.isHidden()) == enabled.contains(QLatin1String(name)), name);
        // A disabled box that is still in view has to be unticked, otherwise it would look like a
        // choice that takes effect.
        if (auto* box = qobject_cast<QCheckBox*>(&field); box && !box->isHidden())
            QVERIFY2(box->isEnabled() || !box->isChecked(), name);
    }
    // A field's label follows it.
    auto* fields = dialog.findChild<QFormLayout*>();
    QVERIFY(fields);
    // The form layout gives the label standing beside the field. It has to turn grey together with
    // the bid.
    QCOMPARE(fields->labelForField(&control<QWidget>(dialog, "bid"))->isEnabled(), enabled.contains("bid"));
    // The starting value holds whether or not the table's row has ticked the split box.
    QCOMPARE(dialog.findChild<QSpinBox*>("rowsPerFile")->value(), 100000);
}

// An empty line and a line that differs from another only in case: the
// dialog names them and counts the rows they repeat, as --check does.
void ExportDialogTest::dialogNotesEmptyLinesAndRepeatedKeywords()
{
    // "Nike" and "nike" give two keywords each that differ only in case, and the empty line gives
    // "shoes" and "socks" alone. That is two repeating rows and two keywords without a part from
    // column 1.
    const quorlen::ExportColumns columns{{column({"Nike", "", "nike"}), column({"shoes", "socks"})}, {0, 1}};
    ExportDialog dialog(FileFormat::GoogleAds, columns, {}, nullptr);
    control<QLineEdit>(dialog, "campaign").setText(QStringLiteral("C"));
    QVERIFY2(control<QLabel>(dialog, "listNotes").isHidden(), "no rows without an ad group");
    control<QLineEdit>(dialog, "adGroup").setText(QStringLiteral("G"));
    const QString notes = QStringLiteral(
        "column 1: 1 empty line: 2 keywords have no part from it\n"
        "column 1: lines 1 and 3 differ only in case: the platforms take them as one keyword; "
        "the column's menu: Remove duplicates as the ad platforms see them");
    QVERIFY(!control<QLabel>(dialog, "listNotes").isHidden());
    QCOMPARE(label(dialog, "listNotes"), QStringLiteral("Rows repeating a keyword in other case or blanks: 2\n") + notes);
    control<QCheckBox>(dialog, "exact").setChecked(true);
    // The repeated rows double with the second match type. The notes stay as they were, since they
    // count keywords and lines rather than rows.
    QCOMPARE(label(dialog, "listNotes"), QStringLiteral("Rows repeating a keyword in other case or blanks: 4\n") + notes);
}

void ExportDialogTest::dialogRefusesChoicesTheFileCannotTake_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<DialogSetting>("set");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<DialogSetting>("fix");

    // A typed ad group clears the most common complaint, so that the row's own problem is the one
    // reported.
    const auto group = [](ExportDialog& d) { control<QLineEdit>(d, "adGroup").setText(QStringLiteral("Group")); };
    QTest::newRow("a positive Google Ads keyword without ad group")
        << static_cast<int>(FileFormat::GoogleAds) << DialogSetting([](ExportDialog&) {})
        << QStringLiteral("the Google Ads file needs an ad group for positive keywords") << DialogSetting(group);
    // Column 2 takes no part: column 3 is the export's second.
    QTest::newRow("an empty line in the ad group's column, by the window's number")
        << static_cast<int>(FileFormat::GoogleAds)
        << DialogSetting([](ExportDialog& d) { control<QComboBox>(d, "adGroupSource").setCurrentIndex(2); })
        << QStringLiteral("column 3 line 2 is empty: it cannot name an ad group")
        << DialogSetting([](ExportDialog& d) { control<QComboBox>(d, "adGroupSource").setCurrentIndex(1); });
    // The helper is captured by value: the setting runs later, in the test itself, when this
    // function and its locals are gone.
    QTest::newRow("an empty line in the campaign's column, by the window's number")
        << static_cast<int>(FileFormat::MicrosoftAds) << DialogSetting([group](ExportDialog& d) {
               group(d);
               control<QComboBox>(d, "campaignSource").setCurrentIndex(2);
           })
        << QStringLiteral("column 3 line 2 is empty: it cannot name a campaign")
        << DialogSetting([](ExportDialog& d) { control<QComboBox>(d, "campaignSource").setCurrentIndex(0); });
    // Broad is ticked by default, so making the keywords negative is enough to cause the conflict.
    // The fix moves them to phrase match.
    QTest::newRow("a broad negative for Microsoft Advertising")
        << static_cast<int>(FileFormat::MicrosoftAds) << DialogSetting([group](ExportDialog& d) {
               group(d);
               control<QCheckBox>(d, "negative").setChecked(true);
           })
        << QStringLiteral("Microsoft Advertising takes negative keywords in phrase or exact match only, not broad")
        << DialogSetting([](ExportDialog& d) { tick(d, false, true, false); });
    QTest::newRow("a bid with three decimals")
        << static_cast<int>(FileFormat::GoogleAds) << DialogSetting([group](ExportDialog& d) {
               group(d);
               control<QLineEdit>(d, "bid").setText(QStringLiteral("1.234"));
           })
        << QStringLiteral("\"1.234\" has more than two digits after the point")
        << DialogSetting([](ExportDialog& d) { control<QLineEdit>(d, "bid").setText(QStringLiteral("1.23")); });
    // Zero is a well-formed amount but no bid, while an empty field means that none is given.
    // Clearing it is therefore a valid fix.
    QTest::newRow("a bid of nothing")
        << static_cast<int>(FileFormat::MicrosoftAds) << DialogSetting([group](ExportDialog& d) {
               group(d);
               control<QLineEdit>(d, "bid").setText(QStringLiteral("0.00"));
           })
        << QStringLiteral("a bid must be more than zero")
        << DialogSetting([](ExportDialog& d) { control<QLineEdit>(d, "bid").clear(); });
    QTest::newRow("a final URL without its protocol")
        << static_cast<int>(FileFormat::GoogleAds) << DialogSetting([group](ExportDialog& d) {
               group(d);
               control<QLineEdit>(d, "finalUrl").setText(QStringLiteral("example.com"));
           })
        << QStringLiteral("a final URL starts with http:// or https://")
        << DialogSetting([](ExportDialog& d) { control<QLineEdit>(d, "finalUrl").setText("http://example.com"); });
    QTest::newRow("a campaign a spreadsheet would run")
        << static_cast<int>(FileFormat::MicrosoftAds) << DialogSetting([group](ExportDialog& d) {
               group(d);
               control<QLineEdit>(d, "campaign").setText(QStringLiteral("=Spring"));
           })
        << QStringLiteral("the campaign: starts with \"=\", which a spreadsheet runs as a formula")
        << DialogSetting([](ExportDialog& d) { control<QLineEdit>(d, "campaign").setText(QStringLiteral("Spring")); });
}

// Runs each row through the whole path: the refusal with its message, then the fix on the same
// dialog, after which OK must work. A refusal may therefore leave nothing behind that blocks a
// later acceptance.
void ExportDialogTest::dialogRefusesChoicesTheFileCannotTake()
{
    QFETCH(int, format);
    QFETCH(DialogSetting, set);
    QFETCH(QString, problem);
    QFETCH(DialogSetting, fix);
    const quorlen::ExportColumns columns{{column({"a"}), column({"x", "", "y"})}, {0, 2}};
    ExportDialog dialog(static_cast<FileFormat>(format), columns, {}, nullptr);
    control<QLineEdit>(dialog, "campaign").setText(QStringLiteral("file"));
    set(dialog);

    QCOMPARE(label(dialog, "problem"), problem);
    QVERIFY(!control<QLabel>(dialog, "problem").isHidden());
    QVERIFY(!button(dialog, QDialogButtonBox::Ok).isEnabled());
    QCOMPARE(preview(dialog), QString());
    // Neither the button nor a direct accept() may get through, and no rows are handed over in
    // either case.
    QVERIFY(!pressOk()(dialog));
    dialog.accept(); // as Enter would
    QVERIFY(!dialog.takeRows().rows);

    fix(dialog);
    QVERIFY(control<QLabel>(dialog, "problem").isHidden());
    QVERIFY(button(dialog, QDialogButtonBox::Ok).isEnabled());
    QVERIFY(!preview(dialog).isEmpty());
    QVERIFY(pressOk()(dialog));
    QVERIFY(dialog.takeRows().rows);
}

void ExportDialogTest::dialogKeyboard()
{
    const quorlen::ExportColumns columns{{column({"a"}), column({"x"})}, {0, 1}};
    // QApplication::focusWidget() is null until one of the application's windows is active, and
    // the steps below dereference it.
    const auto open = [&](ExportDialog& dialog) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    };
    {
        ExportDialog dialog(FileFormat::MicrosoftAds, columns, {}, nullptr);
        open(dialog);
        QCOMPARE(QApplication::focusWidget(), &control<QCheckBox>(dialog, "broad"));
        // Tab passes over disabled controls, so the box is ticked first to bring the row limit
        // into the round.
        control<QCheckBox>(dialog, "split").setChecked(true);
        // Tab goes through the controls in the order they are read; OK is
        // waiting for an ad group.
        QStringList order;
        // The name is noted before Tab is pressed, so 18 steps cover 17 stops and the return to
        // the first. This also shows that the preview passes Tab on instead of keeping it.
        for (int i = 0; i < 18; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        // The names-only box is missing from the round because no column gives a name. The one
        // stop without a name is a control that has no object name.
        QCOMPARE(order, (QStringList{"broad", "phrase", "exact", "negative", "everyOrder", "campaignSource",
                                     "campaign", "adGroupSource", "adGroup", "bid", "finalUrl", "status",
                                     "createAdGroups", "split", "rowsPerFile", "preview", "", "broad"}));
        // Mnemonics reach every field.
        const std::pair<Qt::Key, const char*> mnemonics[] = {
            {Qt::Key_F, "campaignSource"}, {Qt::Key_C, "campaign"}, {Qt::Key_G, "adGroupSource"},
            {Qt::Key_M, "adGroup"},        {Qt::Key_I, "bid"},      {Qt::Key_U, "finalUrl"},
            {Qt::Key_S, "status"},         {Qt::Key_W, "rowsPerFile"}, {Qt::Key_V, "preview"}};
        for (const auto& [key, name] : mnemonics) {
            // The key goes to the dialog, not to the field in focus, and the label's mnemonic then
            // moves the focus to its buddy.
            QTest::keyClick(&dialog, key, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), &control<QWidget>(dialog, name));
        }
        QTest::keyClick(&dialog, Qt::Key_P, Qt::AltModifier);
        // A button reached by its mnemonic is clicked with a short animation, so its state changes
        // a moment later and has to be waited for.
        QTRY_VERIFY(control<QCheckBox>(dialog, "phrase").isChecked());
        QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(control<QCheckBox>(dialog, "everyOrder").isChecked());
        // This box and the split box are ticked by now, so for them the mnemonic must remove the
        // tick.
        QTest::keyClick(&dialog, Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(!control<QCheckBox>(dialog, "createAdGroups").isChecked());
        QTest::keyClick(&dialog, Qt::Key_T, Qt::AltModifier);
        QTRY_VERIFY(!control<QCheckBox>(dialog, "split").isChecked());
        // Typed in, the campaign and the ad group let OK take Enter, even
        // from the preview.
        QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Spring"));
        QTest::keyClick(&dialog, Qt::Key_M, Qt::AltModifier);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Group"));
        QTest::keyClick(&dialog, Qt::Key_V, Qt::AltModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.takeRows().rows);
    }
    {
        ExportDialog dialog(FileFormat::MicrosoftAds, columns, {}, nullptr);
        open(dialog);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // The result is Rejected from the start, so the closed window is what proves that Escape
        // was taken.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
}

// The expected names and descriptions are what a screen reader says, word for word, so a change to
// a text in the dialog has to be made here too.
void ExportDialogTest::dialogNamesForScreenReaders_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    // The plain literals are stored as QString, the type of these columns, as QFETCH requires.
    QTest::newRow("broad") << "broad" << QAccessible::CheckBox << "Broad" << "Write every keyword as a broad match";
    QTest::newRow("phrase") << "phrase" << QAccessible::CheckBox << "Phrase" << "Write every keyword as a phrase match";
    QTest::newRow("exact") << "exact" << QAccessible::CheckBox << "Exact" << "Write every keyword as an exact match";
    QTest::newRow("negative") << "negative" << QAccessible::CheckBox << "Negative keywords"
                              << "Write the keywords as negative keywords";
    QTest::newRow("everyOrder") << "everyOrder" << QAccessible::CheckBox << "Also in every column order"
                                << "Write the rows once for every order of the columns, each column's ad group "
                                   "following it";
    // With entry 0 chosen the combo box speaks that entry. The caption beside it is checked
    // through its relation in the test.
    QTest::newRow("campaignSource") << "campaignSource" << QAccessible::ComboBox << "The name below"
                                    << "Name the campaign below, or take it from the keywords of a column";
    QTest::newRow("campaign") << "campaign" << QAccessible::EditableText << "Campaign"
                              << "The campaign every row belongs to";
    // A combo box is named by its current item on Linux; its label comes as a relation.
    QTest::newRow("adGroupSource") << "adGroupSource" << QAccessible::ComboBox << "The name below"
                                   << "Name the ad group below, or take it from the keywords of a column";
    QTest::newRow("adGroup") << "adGroup" << QAccessible::EditableText << "Ad group name"
                             << "The ad group every row belongs to";
    QTest::newRow("namesOnly") << "namesOnly" << QAccessible::CheckBox
                               << "Those columns name only, no part of the keyword"
                               << "The columns the campaign and ad group come from only name them: every keyword of "
                                  "the other columns goes into every ad group they name";
    QTest::newRow("bid") << "bid" << QAccessible::EditableText << "Bid"
                         << "Every keyword's maximum cost per click in the account's currency, such as 0.75; empty for "
                            "the ad group's";
    QTest::newRow("finalUrl") << "finalUrl" << QAccessible::EditableText << "Final URL"
                              << "Every keyword's landing page, starting with https:// or http://; empty for the ad's";
    QTest::newRow("status") << "status" << QAccessible::ComboBox << "Not set (enabled)"
                            << "Every keyword's status: enabled or paused";
    QTest::newRow("createAdGroups") << "createAdGroups" << QAccessible::CheckBox << "Create the ad groups"
                                    << "Create the ad groups the rows name; untick for ad groups that exist in the "
                                       "account";
    QTest::newRow("split") << "split" << QAccessible::CheckBox << "Split into files of at most"
                           << "Write numbered files, each with the file's header";
    QTest::newRow("rowsPerFile") << "rowsPerFile" << QAccessible::SpinBox << "Rows per file"
                                 << "The most rows one file holds";
    QTest::newRow("preview") << "preview" << QAccessible::EditableText << "Preview"
                             << "The file's first rows as they will be written";
    // The figures are read from a dialog with two one-letter keywords and broad match. A change to
    // its columns changes the numbers in these rows.
    QTest::newRow("rows") << "rows" << QAccessible::StaticText << "Rows to write: 2" << "Rows the export will write";
    QTest::newRow("over80Chars") << "over80Chars" << QAccessible::StaticText << "Google Ads, over 80 characters: 0"
                                 << "Google Ads takes keywords of at most 80 characters";
    QTest::newRow("over10Words") << "over10Words" << QAccessible::StaticText << "Google Ads, over 10 words: 0"
                                 << "Google Ads takes keywords of at most 10 words";
    QTest::newRow("over100Chars") << "over100Chars" << QAccessible::StaticText
                                  << "Microsoft Advertising, over 100 characters: 0"
                                  << "Microsoft Advertising takes keywords of at most 100 characters";
    QTest::newRow("refusedChars") << "refusedChars" << QAccessible::StaticText << "Google Ads, refused characters: 0"
                                  << "Google Ads refuses keywords holding some characters, such as a comma";
    QTest::newRow("breakingAny") << "breakingAny" << QAccessible::StaticText << "Breaking any limit: 0"
                                 << "Rows over a length limit, holding a refused character, or past what their ad "
                                    "groups take";
    QTest::newRow("writeOverfull") << "writeOverfull" << QAccessible::CheckBox << "Write over-full ad groups anyway"
                                   << "Write the file though some ad groups would get more keywords than they take";
}

void ExportDialogTest::dialogNamesForScreenReaders()
{
    // This local hides the fixture's control() for the rest of the function, which is why the
    // widget is looked up with findChild().
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    // A single column hides the box for every order, yet its name and description are still
    // expected to be set.
    const quorlen::ExportColumns columns{{column({"a", "b"})}, {0}};
    ExportDialog dialog(FileFormat::GoogleAds, columns, {}, nullptr);
    auto* widget = dialog.findChild<QWidget*>(control);
    QVERIFY(widget);
    // Qt keeps the interface in its own cache and owns it, so it is not deleted here.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    // A field's label names it and reaches it by its mnemonic.
    if (role == QAccessible::EditableText || role == QAccessible::ComboBox || role == QAccessible::SpinBox) {
        // Check boxes carry their own text and mnemonic, and figures take no input. Only these
        // three kinds of field depend on a separate label.
        const auto captions = dialog.findChildren<QLabel*>();
        const auto found = std::find_if(captions.begin(), captions.end(),
                                        [widget](const QLabel* caption) { return caption->buddy() == widget; });
        QVERIFY(found != captions.end());
        QLabel* caption = *found;
        QCOMPARE(caption->buddy(), widget);
        QVERIFY(caption->text().contains(QLatin1Char('&')));
        // The buddy link must also reach assistive tools, as a Label relation that leads back to
        // the very same QLabel.
        const auto labels = iface->relations(QAccessible::Label);
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [caption](const auto& relation) { return relation.first->object() == caption; }));
    }
}

// The class is declared in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included here, after the class is complete.
QUORLEN_TEST_MAIN(ExportDialogTest)
#include "export_dialog_test.moc"
