// Exports through the window: the save dialog's entries, the export dialog
// it leads to and the rows written, its fields read back from the files,
// split files, the dialog's Cancel and refusals, text the files refuse, and
// the choices the window keeps.

#include "export_fixture.h"

#include "application.h"
#include "engine/rows/file_head.h"
#include "engine/rows/row_sequence.h"
#include "engine/sequence/column_orders.h"
#include "tests/engine/support/csv_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <map>
#include <optional>
#include <string>
#include <vector>

using quorlen::ExportDialog;
using quorlen::FileFormat;
using quorlen::MatchType;
using namespace quorlen::test;

namespace {

// The rows in every order of the columns, as a separate export of each
// order would write them, the file's header only once at the start.
QByteArray rowsInEveryOrder(const std::vector<quorlen::PaddedLines>& columns, quorlen::RowFormat format)
{
    const std::optional<std::size_t> adGroupColumn = format.adGroupColumn;
    std::string bytes;
    for (std::uint64_t i = 0; i < quorlen::columnOrderCount(columns.size()); ++i) {
        const quorlen::ColumnOrder order = quorlen::columnOrder(columns.size(), i);
        std::vector<quorlen::PaddedLines> arranged;
        for (const std::size_t given : order)
            arranged.push_back(columns[given]);
        // The ad group's list names it wherever it stands.
        if (adGroupColumn)
            format.adGroupColumn = quorlen::positionIn(order, *adGroupColumn);
        format.header = i == 0;
        const quorlen::RowSequence rows(arranged, format);
        bytes += rows.lines(0, rows.lineCount().low64());
    }
    return QByteArray::fromStdString(bytes);
}

} // namespace


class ExportTest : public QObject, private quorlen::test::ExportFixture {
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void saveDialogEntriesAndSuffix();
    void firstTwoEntriesRunTheWindowsOwnRun_data();
    void firstTwoEntriesRunTheWindowsOwnRun();
    void exportWritesTheRows_data();
    void exportWritesTheRows();
    void exportInEveryOrderWritesEachOrder_data();
    void exportInEveryOrderWritesEachOrder();
    void fieldsReachTheFile_data();
    void fieldsReachTheFile();
    void splitExportWritesNumberedFilesEachWithItsHead_data();
    void splitExportWritesNumberedFilesEachWithItsHead();
    void cancelledExportDialogTouchesNoFile();
    void formatErrorStaysInTheDialogAndWritesNothing();
    void refusedTextIsToldBeforeAnythingOpens_data();
    void refusedTextIsToldBeforeAnythingOpens();
    void choicesLastForTheWindowsLifetime();
    void fieldChoicesLastForTheWindowsLifetime();
};

void ExportTest::saveDialogEntriesAndSuffix()
{
    QFileDialog* save = form().SaveDialog1;
    QCOMPARE(save->nameFilters(), (QStringList{kTextFiles, kAllFiles, kMatchTypes, kGoogle, kMicrosoft}));
    QCOMPARE(save->selectedNameFilter(), kTextFiles);
    QCOMPARE(save->defaultSuffix(), QStringLiteral("txt"));

    const std::pair<QString, QString> suffixes[] = {
        {kGoogle, "csv"}, {kAllFiles, "txt"}, {kMicrosoft, "csv"}, {kMatchTypes, "txt"}, {kTextFiles, "txt"}};
    // The dialog opens on the entry chosen last time.
    for (const auto& [filter, suffix] : suffixes) {
        save->selectNameFilter(filter);
        save->show();
        QCOMPARE(save->defaultSuffix(), suffix);
        save->hide();
    }
    // Picked by hand in the dialog's list of file types.
    save->show();
    auto* types = save->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    types->setFocus();
    for (const auto& [filter, suffix] : suffixes) {
        QTest::keyClick(types, Qt::Key_Home);
        for (int i = 0; i < types->findText(filter); ++i)
            QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(types->currentText(), filter);
        QCOMPARE(save->defaultSuffix(), suffix);
    }
    save->hide();
}

void ExportTest::firstTwoEntriesRunTheWindowsOwnRun_data()
{
    QTest::addColumn<QString>("filter");
    QTest::newRow("text files") << kTextFiles;
    QTest::newRow("all files") << kAllFiles;
}

void ExportTest::firstTwoEntriesRunTheWindowsOwnRun()
{
    QFETCH(QString, filter);
    fillTwoColumns();
    const QString out = path(QStringLiteral("out.csv"));
    quorlen::test::writeBytes(out, "older and longer content that must go");
    QString captionDuringRun;
    QTimer::singleShot(0, this, [&] { captionDuringRun = form().Panel1->text(); });
    go(out, filter);

    // The run took place inside the click, as ever.
    QCOMPARE(captionDuringRun, QStringLiteral("Cancel"));
    QCOMPARE(readBytes(out), QByteArray("a x\r\na y\r\nb x\r\nb y\r\n"));
    QCOMPARE(asker_->asked, 0);
    QVERIFY(!exporting());
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 100%"));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
}

void ExportTest::exportWritesTheRows_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("file");
    QTest::addColumn<StubAsker::Answer>("answer");
    QTest::addColumn<quorlen::RowFormat>("expected");

    quorlen::RowFormat lines;
    lines.matches = {MatchType::Phrase, MatchType::Exact};
    QTest::newRow("keywords with match types")
        << kMatchTypes << "keywords.txt" << pressOk([](ExportDialog& d) { tick(d, false, true, true); }) << lines;

    quorlen::RowFormat google;
    google.file = FileFormat::GoogleAds;
    google.matches = {MatchType::Broad, MatchType::Exact};
    google.campaign = "Shoes";
    google.adGroupColumn = 1;
    QTest::newRow("Google Ads, ad group from column 2")
        << kGoogle << "google.csv" << pressOk([](ExportDialog& d) {
               tick(d, true, false, true);
               control<QLineEdit>(d, "campaign").setText(QStringLiteral("Shoes"));
               control<QComboBox>(d, "adGroupSource").setCurrentIndex(2);
           })
        << google;

    quorlen::RowFormat microsoft;
    microsoft.file = FileFormat::MicrosoftAds;
    microsoft.matches = {MatchType::Exact};
    microsoft.negative = true;
    microsoft.campaign = "microsoft"; // the file's base name
    microsoft.adGroup = "Boots";
    QTest::newRow("Microsoft Advertising, negative exact, named ad group")
        << kMicrosoft << "microsoft.csv" << pressOk([](ExportDialog& d) {
               tick(d, false, false, true);
               control<QCheckBox>(d, "negative").setChecked(true);
               control<QLineEdit>(d, "adGroup").setText(QStringLiteral("Boots"));
           })
        << microsoft;
}

void ExportTest::exportWritesTheRows()
{
    QFETCH(QString, filter);
    QFETCH(QString, file);
    QFETCH(StubAsker::Answer, answer);
    QFETCH(quorlen::RowFormat, expected);
    fillTwoColumns();
    const QString out = path(file);
    quorlen::test::writeBytes(out, std::string(4096, 'o'));
    asker_->answers.push_back(answer);
    go(out, filter);
    waitForTheExportsEnd();

    const quorlen::RowSequence rows(twoColumns(), expected);
    QCOMPARE(readBytes(out), QByteArray::fromStdString(rows.lines(0, rows.lineCount().low64())));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 100%"));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    go(std::nullopt, {}); // idle again: the next click is a GO
    QCOMPARE(chooser_->showings.size(), std::size_t{2});
}

void ExportTest::exportInEveryOrderWritesEachOrder_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<StubAsker::Answer>("answer");
    QTest::addColumn<quorlen::RowFormat>("expected");

    quorlen::RowFormat lines;
    lines.matches = {MatchType::Broad, MatchType::Exact};
    QTest::newRow("keywords with match types")
        << kMatchTypes << pressOk([](ExportDialog& d) {
               tick(d, true, false, true);
               control<QCheckBox>(d, "everyOrder").setChecked(true);
           })
        << lines;

    quorlen::RowFormat google;
    google.file = FileFormat::GoogleAds;
    google.matches = {MatchType::Phrase};
    google.campaign = "Shoes";
    google.adGroupColumn = 1;
    QTest::newRow("Google Ads, ad group from column 2")
        << kGoogle << pressOk([](ExportDialog& d) {
               tick(d, false, true, false);
               control<QCheckBox>(d, "everyOrder").setChecked(true);
               control<QLineEdit>(d, "campaign").setText(QStringLiteral("Shoes"));
               control<QComboBox>(d, "adGroupSource").setCurrentIndex(2);
           })
        << google;

    quorlen::RowFormat microsoft;
    microsoft.file = FileFormat::MicrosoftAds;
    microsoft.matches = {MatchType::Exact};
    microsoft.campaign = "out";
    microsoft.adGroup = "Boots";
    QTest::newRow("Microsoft Advertising, named ad group")
        << kMicrosoft << pressOk([](ExportDialog& d) {
               tick(d, false, false, true);
               control<QCheckBox>(d, "everyOrder").setChecked(true);
               control<QLineEdit>(d, "adGroup").setText(QStringLiteral("Boots"));
           })
        << microsoft;
}

void ExportTest::exportInEveryOrderWritesEachOrder()
{
    QFETCH(QString, filter);
    QFETCH(StubAsker::Answer, answer);
    QFETCH(quorlen::RowFormat, expected);
    // Three lists of different lengths: six orders, no two alike.
    fillTwoColumns();
    form().Memo3->setPlainText(QStringLiteral("p\nq\nr"));
    form().CheckBox3->setChecked(true);
    const QString out = path(QStringLiteral("out.txt"));
    asker_->answers.push_back(answer);
    go(out, filter);
    waitForTheExportsEnd();

    const std::vector<quorlen::PaddedLines> columns{column({"a", "b"}), column({"x", "y"}), column({"p", "q", "r"})};
    QCOMPARE(readBytes(out), rowsInEveryOrder(columns, expected));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 100%"));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
}

void ExportTest::fieldsReachTheFile_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<DialogSetting>("set");
    QTest::addColumn<QStringList>("fixed");        // "Column=value" in every keyword record
    QTest::addColumn<bool>("campaignFromColumn1"); // else "out"
    QTest::addColumn<bool>("adGroupFromColumn2");  // else "Boots"
    QTest::addColumn<QStringList>("adGroupRecords"); // "campaign/ad group"

    QTest::newRow("Google Ads: bid, final URL, paused, campaign and ad group from columns")
        << kGoogle << DialogSetting([](ExportDialog& d) {
               control<QComboBox>(d, "campaignSource").setCurrentIndex(1);
               control<QComboBox>(d, "adGroupSource").setCurrentIndex(2);
               control<QLineEdit>(d, "bid").setText(QStringLiteral("0.75"));
               control<QLineEdit>(d, "finalUrl").setText(QStringLiteral("https://example.com/?q=1,2"));
               control<QComboBox>(d, "status").setCurrentIndex(2);
           })
        << QStringList{"Criterion Type=Broad", "Max CPC=0.75", "Final URL=https://example.com/?q=1,2",
                       "Status=Paused"}
        << true << true << QStringList{};
    QTest::newRow("Google Ads: enabled, no bid or final URL columns")
        << kGoogle << DialogSetting([](ExportDialog& d) {
               control<QLineEdit>(d, "adGroup").setText(QStringLiteral("Boots"));
               control<QComboBox>(d, "status").setCurrentIndex(1);
           })
        << QStringList{"Criterion Type=Broad", "Status=Enabled", "Max CPC=<none>", "Final URL=<none>"} << false << false
        << QStringList{};
    QTest::newRow("Microsoft Advertising: campaigns from a column, their ad groups created")
        << kMicrosoft << DialogSetting([](ExportDialog& d) {
               control<QComboBox>(d, "campaignSource").setCurrentIndex(1);
               control<QLineEdit>(d, "adGroup").setText(QStringLiteral("Boots"));
               control<QLineEdit>(d, "bid").setText(QStringLiteral("2.5"));
               control<QLineEdit>(d, "finalUrl").setText(QStringLiteral("https://example.com/"));
           })
        << QStringList{"Type=Keyword", "Status=Active", "Match Type=Broad", "Bid=2.5",
                       "Final Url=https://example.com/"}
        << true << false << QStringList{"a/Boots", "b/Boots"};
    QTest::newRow("Microsoft Advertising: ad groups that exist, paused")
        << kMicrosoft << DialogSetting([](ExportDialog& d) {
               control<QComboBox>(d, "adGroupSource").setCurrentIndex(2);
               control<QCheckBox>(d, "createAdGroups").setChecked(false);
               control<QComboBox>(d, "status").setCurrentIndex(2);
           })
        << QStringList{"Type=Keyword", "Status=Paused", "Bid="} << false << true << QStringList{};
}

void ExportTest::fieldsReachTheFile()
{
    QFETCH(QString, filter);
    QFETCH(DialogSetting, set);
    QFETCH(QStringList, fixed);
    QFETCH(bool, campaignFromColumn1);
    QFETCH(bool, adGroupFromColumn2);
    QFETCH(QStringList, adGroupRecords);
    fillTwoColumns();
    const QString out = path(QStringLiteral("out.csv"));
    asker_->answers.push_back(pressOk(set));
    go(out, filter);
    waitForTheExportsEnd();

    const auto records = quorlen::testing_support::readCsv(readBytes(out).toStdString());
    QVERIFY(records.size() > 1);
    std::map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < records[0].size(); ++i)
        at[records[0][i]] = i;
    const bool microsoft = filter == kMicrosoft;
    const std::string campaign = "Campaign";
    const std::string adGroup = microsoft ? "Ad Group" : "Ad group";
    QStringList keywords;
    QStringList groups;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const auto& record = records[r];
        const auto field = [&](const std::string& name) {
            return at.count(name) != 0 ? QString::fromStdString(record.at(at.at(name))) : QStringLiteral("<none>");
        };
        if (microsoft && field("Type") == QStringLiteral("Format Version"))
            continue;
        if (microsoft && field("Type") == QStringLiteral("Ad Group")) {
            groups << field(campaign) + QLatin1Char('/') + field(adGroup);
            continue;
        }
        const QString keyword = field("Keyword");
        keywords << keyword;
        const QStringList parts = keyword.split(QLatin1Char(' '));
        QCOMPARE(field(campaign), campaignFromColumn1 ? parts[0] : QStringLiteral("out"));
        QCOMPARE(field(adGroup), adGroupFromColumn2 ? parts[1] : QStringLiteral("Boots"));
        for (const QString& pair : fixed) {
            const QStringList nameValue = pair.split(QLatin1Char('='));
            QCOMPARE(field(nameValue[0].toStdString()), nameValue.mid(1).join(QLatin1Char('=')));
        }
    }
    QCOMPARE(keywords, (QStringList{"a x", "a y", "b x", "b y"}));
    QCOMPARE(groups, adGroupRecords);
}

void ExportTest::splitExportWritesNumberedFilesEachWithItsHead_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("file");
    QTest::addColumn<DialogSetting>("set");
    QTest::addColumn<quorlen::RowFormat>("format");

    const auto split = [](ExportDialog& d) {
        tick(d, true, false, true);
        control<QCheckBox>(d, "split").setChecked(true);
        control<QSpinBox>(d, "rowsPerFile").setValue(3);
    };
    quorlen::RowFormat lines;
    lines.matches = {MatchType::Broad, MatchType::Exact};
    QTest::newRow("keywords with match types: pieces of the whole")
        << kMatchTypes << "keywords.txt" << DialogSetting(split) << lines;
    quorlen::RowFormat google;
    google.file = FileFormat::GoogleAds;
    google.matches = {MatchType::Broad, MatchType::Exact};
    google.campaign = "keywords";
    google.adGroupColumn = 1;
    QTest::newRow("Google Ads: a header in each")
        << kGoogle << "keywords.csv" << DialogSetting([split](ExportDialog& d) {
               split(d);
               control<QComboBox>(d, "adGroupSource").setCurrentIndex(2);
           })
        << google;
    quorlen::RowFormat microsoft = google;
    microsoft.file = FileFormat::MicrosoftAds;
    microsoft.adGroupColumn.reset();
    microsoft.adGroup = "Boots";
    QTest::newRow("Microsoft Advertising: the Ad Group records in each")
        << kMicrosoft << "keywords.csv" << DialogSetting([split](ExportDialog& d) {
               split(d);
               control<QLineEdit>(d, "adGroup").setText(QStringLiteral("Boots"));
           })
        << microsoft;
}

void ExportTest::splitExportWritesNumberedFilesEachWithItsHead()
{
    QFETCH(QString, filter);
    QFETCH(QString, file);
    QFETCH(DialogSetting, set);
    QFETCH(quorlen::RowFormat, format);
    fillTwoColumns();
    asker_->answers.push_back(pressOk(set));
    go(path(file), filter);
    waitForTheExportsEnd();

    const std::string head = quorlen::fileHead(twoColumns(), format);
    QCOMPARE(head.empty(), format.file == FileFormat::Lines);
    format.header = false;
    const quorlen::RowSequence rows(twoColumns(), format);
    const QFileInfo chosen(file);
    const QString suffix = chosen.suffix().isEmpty() ? QString() : QLatin1Char('.') + chosen.suffix();
    QStringList names;
    for (int i = 1; i <= 3; ++i)
        names << chosen.completeBaseName() + QStringLiteral("-000%1").arg(i) + suffix;
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), names); // the file chosen is not written
    const std::pair<std::uint64_t, std::uint64_t> stretches[] = {{0, 3}, {3, 3}, {6, 2}};
    for (int i = 0; i < 3; ++i) {
        const auto [first, count] = stretches[i];
        QCOMPARE(readBytes(path(names[i])), QByteArray::fromStdString(head + rows.lines(first, count)));
    }
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 100%"));
}

void ExportTest::cancelledExportDialogTouchesNoFile()
{
    form().Memo1->setPlainText(QStringLiteral("a"));
    const QString first = path(QStringLiteral("first.txt"));
    go(first, kTextFiles);
    form().Label2->setText(QStringLiteral("marker"));
    const QString out = path(QStringLiteral("out.csv"));
    quorlen::test::writeBytes(out, "old");
    asker_->answers.push_back([](ExportDialog& d) {
        tick(d, false, true, false);
        control<QLineEdit>(d, "campaign").setText(QStringLiteral("Forgotten"));
        return pressCancel()(d);
    });
    go(out, kGoogle);

    QCOMPARE(readBytes(out), QByteArray("old"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), (QStringList{"first.txt", "out.csv"}));
    QVERIFY(!exporting());
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    QCOMPARE(form().Label2->text(), QStringLiteral("marker"));
    QVERIFY(!form().CheckBox2->isChecked()); // the untick pass stays, as after a cancelled file dialog

    // The next GO starts where the last confirmed choice left the file
    // dialog, and the export dialog where its last OK left it.
    QString campaign;
    bool phrase = true;
    asker_->answers.push_back([&](ExportDialog& d) {
        campaign = control<QLineEdit>(d, "campaign").text();
        phrase = control<QCheckBox>(d, "phrase").isChecked();
        return pressCancel()(d);
    });
    go(path(QStringLiteral("again.csv")), kMicrosoft);
    QCOMPARE(chooser_->showings.back().selected, QStringList{first});
    QCOMPARE(chooser_->showings.back().nameFilter, kTextFiles);
    QCOMPARE(campaign, QStringLiteral("again"));
    QVERIFY(!phrase);
}

void ExportTest::formatErrorStaysInTheDialogAndWritesNothing()
{
    fillTwoColumns();
    const QString out = path(QStringLiteral("out.csv"));
    QString problem;
    bool accepted = true;
    asker_->answers.push_back([&](ExportDialog& d) {
        // A positive Google Ads keyword without an ad group.
        accepted = pressOk()(d);
        problem = label(d, "problem");
        return pressCancel()(d);
    });
    go(out, kGoogle);

    QVERIFY(!accepted);
    QVERIFY(!problem.isEmpty());
    QVERIFY(!QFile::exists(out));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
}

void ExportTest::refusedTextIsToldBeforeAnythingOpens_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("column1");
    QTest::addColumn<QString>("column3");
    QTest::addColumn<DialogSetting>("set");
    QTest::addColumn<QString>("message");

    const auto group = [](ExportDialog& d) { control<QLineEdit>(d, "adGroup").setText(QStringLiteral("G")); };
    // Column 2 is empty, so it takes no part: column 3 is the export's second.
    QTest::newRow("a comma in a Google Ads keyword")
        << kGoogle << "a" << "x\ny,z" << DialogSetting(group)
        << QStringLiteral("column 3 line 2: holds \",\", which Google Ads refuses in keywords.");
    QTest::newRow("a keyword a spreadsheet would run")
        << kMicrosoft << "\n=a" << "x" << DialogSetting(group)
        << QStringLiteral("column 1 line 2: would start a keyword with \"=\", which a spreadsheet runs as a formula.");
    QTest::newRow("a quote in phrase match")
        << kMatchTypes << "a" << "x\n\"y\"" << DialogSetting([](ExportDialog& d) { tick(d, false, true, false); })
        << QStringLiteral("column 3 line 2: holds '\"', which marks phrase match in these lines.");
}

void ExportTest::refusedTextIsToldBeforeAnythingOpens()
{
    QFETCH(QString, filter);
    QFETCH(QString, column1);
    QFETCH(QString, column3);
    QFETCH(DialogSetting, set);
    QFETCH(QString, message);
    form().Memo1->setPlainText(column1);
    form().Memo3->setPlainText(column3);
    form().CheckBox3->setChecked(true);
    const QString out = path(QStringLiteral("out.csv"));
    quorlen::test::ErrorBoxCatcher catcher;
    QString previewed;
    asker_->answers.push_back([&](ExportDialog& d) {
        set(d);
        previewed = preview(d);
        return pressOk()(d);
    });
    go(out, filter);

    QTRY_COMPARE(catcher.boxes.size(), std::size_t{1});
    QCOMPARE(catcher.boxes.front().text, message);
    QVERIFY(!QFile::exists(out));
    QVERIFY(!exporting());
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));

    // The choices confirmed stay for the next export.
    QString again;
    asker_->answers.push_back([&](ExportDialog& d) {
        again = preview(d);
        return pressCancel()(d);
    });
    go(out, filter);
    QVERIFY(!previewed.isEmpty());
    QCOMPARE(again, previewed);
}

void ExportTest::choicesLastForTheWindowsLifetime()
{
    fillTwoColumns();
    form().Memo3->setPlainText(QStringLiteral("p"));
    form().CheckBox3->setChecked(true);
    asker_->answers.push_back(pressOk([](ExportDialog& d) {
        tick(d, false, true, true);
        control<QCheckBox>(d, "negative").setChecked(true);
        control<QCheckBox>(d, "everyOrder").setChecked(true);
        control<QComboBox>(d, "adGroupSource").setCurrentIndex(3); // column 3
    }));
    go(path(QStringLiteral("shoes.csv")), kGoogle);
    waitForTheExportsEnd();

    struct Seen {
        bool broad, phrase, exact, negative, everyOrder;
        QString campaign, adGroupSource;
        QStringList sources;
    } seen{};
    const auto look = [&](ExportDialog& d) {
        seen = {control<QCheckBox>(d, "broad").isChecked(), control<QCheckBox>(d, "phrase").isChecked(),
                control<QCheckBox>(d, "exact").isChecked(), control<QCheckBox>(d, "negative").isChecked(),
                control<QCheckBox>(d, "everyOrder").isChecked(), control<QLineEdit>(d, "campaign").text(),
                control<QComboBox>(d, "adGroupSource").currentText(), {}};
        auto& sources = control<QComboBox>(d, "adGroupSource");
        for (int i = 0; i < sources.count(); ++i)
            seen.sources << sources.itemText(i);
    };
    // An untouched campaign follows the file's name; column 3 still takes part.
    asker_->answers.push_back([&](ExportDialog& d) {
        look(d);
        control<QLineEdit>(d, "campaign").setText(QStringLiteral("Summer"));
        return pressOk()(d);
    });
    go(path(QStringLiteral("boots.csv")), kGoogle);
    waitForTheExportsEnd();
    QVERIFY(!seen.broad && seen.phrase && seen.exact && seen.negative && seen.everyOrder);
    QCOMPARE(seen.campaign, QStringLiteral("boots"));
    QCOMPARE(seen.adGroupSource, QStringLiteral("The keywords of column 3"));

    // A campaign typed in stays; column 3 left out: its ad group choice goes.
    form().CheckBox3->setChecked(false);
    asker_->answers.push_back([&](ExportDialog& d) {
        look(d);
        return pressCancel()(d);
    });
    go(path(QStringLiteral("sandals.csv")), kMicrosoft);
    QCOMPARE(seen.campaign, QStringLiteral("Summer"));
    QVERIFY(seen.everyOrder);
    QCOMPARE(seen.adGroupSource, QStringLiteral("The name below"));
    QCOMPARE(seen.sources, (QStringList{"The name below", "The keywords of column 1", "The keywords of column 2"}));
}

void ExportTest::fieldChoicesLastForTheWindowsLifetime()
{
    fillTwoColumns();
    asker_->answers.push_back(pressOk([](ExportDialog& d) {
        control<QComboBox>(d, "campaignSource").setCurrentIndex(2);
        control<QLineEdit>(d, "adGroup").setText(QStringLiteral("G"));
        control<QLineEdit>(d, "bid").setText(QStringLiteral("1.5"));
        control<QLineEdit>(d, "finalUrl").setText(QStringLiteral("https://example.com/"));
        control<QComboBox>(d, "status").setCurrentIndex(2);
        control<QCheckBox>(d, "createAdGroups").setChecked(false);
        control<QCheckBox>(d, "split").setChecked(true);
        control<QSpinBox>(d, "rowsPerFile").setValue(1000);
    }));
    go(path(QStringLiteral("first.csv")), kMicrosoft);
    waitForTheExportsEnd();
    QVERIFY(QFile::exists(path(QStringLiteral("first-0001.csv"))));

    std::optional<quorlen::RowFormat> seen;
    bool split = false;
    int rowsPerFile = 0;
    asker_->answers.push_back([&](ExportDialog& d) {
        seen = d.rowFormat();
        split = control<QCheckBox>(d, "split").isChecked();
        rowsPerFile = control<QSpinBox>(d, "rowsPerFile").value();
        return pressCancel()(d);
    });
    go(path(QStringLiteral("second.csv")), kMicrosoft);
    QVERIFY(seen);
    QCOMPARE(seen->campaignColumn, std::optional<std::size_t>(1));
    QCOMPARE(seen->adGroup, std::string("G"));
    QCOMPARE(seen->bid, std::string("1.5"));
    QCOMPARE(seen->finalUrl, std::string("https://example.com/"));
    QVERIFY(seen->status == quorlen::KeywordStatus::Paused);
    QVERIFY(!seen->createAdGroups);
    QVERIFY(split);
    QCOMPARE(rowsPerFile, 1000);
}

QUORLEN_TEST_MAIN(ExportTest)
#include "export_test.moc"
