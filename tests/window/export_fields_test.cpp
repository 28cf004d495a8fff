// The export dialog's fields read back from the files the window writes,
// split files each with its head, text the files refuse told before
// anything opens, and the field choices the window keeps.

#include "export_fixture.h"

#include "ansi_text.h"
#include "application.h"
#include "engine/rows/file_head.h"
#include "engine/rows/row_sequence.h"
#include "tests/engine/support/csv_reader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include <map>
#include <optional>
#include <string>
#include <vector>

using quorlen::ExportDialog;
using quorlen::FileFormat;
using quorlen::MatchType;
using namespace quorlen::test;

class ExportFieldsTest : public QObject, private quorlen::test::ExportFixture {
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void fieldsReachTheFile_data();
    void fieldsReachTheFile();
    void splitExportWritesNumberedFilesEachWithItsHead_data();
    void splitExportWritesNumberedFilesEachWithItsHead();
    void refusedTextIsToldBeforeAnythingOpens_data();
    void refusedTextIsToldBeforeAnythingOpens();
    void fieldChoicesLastForTheWindowsLifetime();
};

void ExportFieldsTest::fieldsReachTheFile_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<DialogSetting>("set");
    QTest::addColumn<QStringList>("fixed");        // "Column=value" in every keyword record
    QTest::addColumn<bool>("campaignFromColumn1"); // else "out", typed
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

void ExportFieldsTest::fieldsReachTheFile()
{
    QFETCH(QString, filter);
    QFETCH(DialogSetting, set);
    QFETCH(QStringList, fixed);
    QFETCH(bool, campaignFromColumn1);
    QFETCH(bool, adGroupFromColumn2);
    QFETCH(QStringList, adGroupRecords);
    fillTwoColumns();
    const QString out = path(QStringLiteral("out.csv"));
    asker_->answers.push_back(pressOk([set](ExportDialog& d) {
        control<QLineEdit>(d, "campaign").setText(QStringLiteral("out"));
        set(d);
    }));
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

void ExportFieldsTest::splitExportWritesNumberedFilesEachWithItsHead_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("file");
    QTest::addColumn<DialogSetting>("set");
    QTest::addColumn<quorlen::RowFormat>("format");

    const auto split = [](ExportDialog& d) {
        tick(d, true, false, true);
        control<QLineEdit>(d, "campaign").setText(QStringLiteral("keywords"));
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
    QTest::newRow("Microsoft Advertising: the Ad Group records in the first")
        << kMicrosoft << "keywords.csv" << DialogSetting([split](ExportDialog& d) {
               split(d);
               control<QLineEdit>(d, "adGroup").setText(QStringLiteral("Boots"));
           })
        << microsoft;
}

void ExportFieldsTest::splitExportWritesNumberedFilesEachWithItsHead()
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
    // The Ad Group records create the ad groups once, in the first file.
    const std::string laterHead = quorlen::laterFileHead(format);
    QCOMPARE(laterHead == head, format.file != FileFormat::MicrosoftAds);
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
        QCOMPARE(readBytes(path(names[i])),
                 QByteArray::fromStdString((i == 0 ? head : laterHead) + rows.lines(first, count)));
    }
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 100%"));
    // The files written are named where the person looks after the export.
    const QString written = QStringLiteral("Written: ") + path(names[0]) + QStringLiteral(" to ") + path(names[2]);
    QCOMPARE(form().Label2->toolTip(), written);
    QVERIFY(form().Label2->accessibleDescription().endsWith(written));

    // The export owns its set of files: into fewer, the earlier rest goes.
    asker_->answers.push_back(pressOk([](ExportDialog& d) { control<QSpinBox>(d, "rowsPerFile").setValue(6); }));
    go(path(file), filter);
    waitForTheExportsEnd();
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), names.mid(0, 2));
    QCOMPARE(form().Label2->toolTip(), QStringLiteral("Written: ") + path(names[0]) + QStringLiteral(" to ")
                                           + path(names[1]) + QStringLiteral("\nRemoved 1 file of an earlier split: ")
                                           + path(names[2]));
    QCOMPARE(readBytes(path(names[1])), QByteArray::fromStdString(laterHead + rows.lines(6, 2)));
}

void ExportFieldsTest::refusedTextIsToldBeforeAnythingOpens_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("column1");
    QTest::addColumn<QString>("column3");
    QTest::addColumn<DialogSetting>("set");
    QTest::addColumn<QString>("message");

    const auto group = [](ExportDialog& d) {
        control<QLineEdit>(d, "campaign").setText(QStringLiteral("C"));
        control<QLineEdit>(d, "adGroup").setText(QStringLiteral("G"));
    };
    // Column 2 is empty, so it takes no part: column 3 is the export's second.
    QTest::newRow("a comma in a Google Ads keyword")
        << kGoogle << "a" << "x\ny,z" << DialogSetting(group)
        << QStringLiteral("column 3 line 2: holds \",\", which Google Ads refuses in keywords.");
    QTest::newRow("a keyword a spreadsheet would run")
        << kMicrosoft << "\n=a" << "x" << DialogSetting(group)
        << QStringLiteral("column 1 line 2: would start a keyword with \"=\", which a spreadsheet runs as a formula.");
    QTest::newRow("match-type notation pasted from an account")
        << kMicrosoft << "a" << "x\n[y]" << DialogSetting(group)
        << QStringLiteral("column 3 line 2: holds \"[\", the notation of exact match; remove the match-type notation "
                          "(the column's menu: Remove match-type notation); choose the match types under Match types.");
    // A Latin-1 list loaded as bytes: its byte, never mixed into a UTF-8 file.
    QTest::newRow("a byte that is not UTF-8")
        << kMicrosoft << "a" << quorlen::textFromBytes("x\nstra\xDF" "e") << DialogSetting(group)
        << QStringLiteral("column 3 line 2: holds byte 0xDF at byte 5, which is not UTF-8, as the platforms' files "
                          "must be; save the list as UTF-8 and load it again.");
    QTest::newRow("a quote in phrase match")
        << kMatchTypes << "a" << "x\n\"y\"" << DialogSetting([](ExportDialog& d) { tick(d, false, true, false); })
        << QStringLiteral("column 3 line 2: holds '\"', which marks phrase match in these lines.");
}

void ExportFieldsTest::refusedTextIsToldBeforeAnythingOpens()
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

void ExportFieldsTest::fieldChoicesLastForTheWindowsLifetime()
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

QUORLEN_TEST_MAIN(ExportFieldsTest)
#include "export_fields_test.moc"
