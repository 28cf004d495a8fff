// Exports through the window: the save dialog's entries, the export dialog
// it leads to and the rows written, in one order or every order, the
// dialog's Cancel and refusals, and the choices the window keeps. The
// dialog's fields, split files and refused text: export_fields_test.cpp.

#include "export_fixture.h"

#include "application.h"
#include "engine/rows/row_sequence.h"
#include "engine/sequence/column_orders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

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
    void cancelledExportDialogTouchesNoFile();
    void formatErrorStaysInTheDialogAndWritesNothing();
    void choicesLastForTheWindowsLifetime();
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
    microsoft.campaign = "Boots sale";
    microsoft.adGroup = "Boots";
    QTest::newRow("Microsoft Advertising, negative exact, named ad group")
        << kMicrosoft << "microsoft.csv" << pressOk([](ExportDialog& d) {
               tick(d, false, false, true);
               control<QCheckBox>(d, "negative").setChecked(true);
               control<QLineEdit>(d, "campaign").setText(QStringLiteral("Boots sale"));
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
    microsoft.campaign = "Boots sale";
    microsoft.adGroup = "Boots";
    QTest::newRow("Microsoft Advertising, named ad group")
        << kMicrosoft << pressOk([](ExportDialog& d) {
               tick(d, false, false, true);
               control<QCheckBox>(d, "everyOrder").setChecked(true);
               control<QLineEdit>(d, "campaign").setText(QStringLiteral("Boots sale"));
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
    QCOMPARE(campaign, QString()); // neither the file's name nor a campaign typed and cancelled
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
        control<QLineEdit>(d, "campaign").setText(QStringLiteral("Spring"));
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
    // The campaign last typed stays, whatever the file; column 3 still takes part.
    asker_->answers.push_back([&](ExportDialog& d) {
        look(d);
        control<QLineEdit>(d, "campaign").setText(QStringLiteral("Summer"));
        return pressOk()(d);
    });
    go(path(QStringLiteral("boots.csv")), kGoogle);
    waitForTheExportsEnd();
    QVERIFY(!seen.broad && seen.phrase && seen.exact && seen.negative && seen.everyOrder);
    QCOMPARE(seen.campaign, QStringLiteral("Spring"));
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

QUORLEN_TEST_MAIN(ExportTest)
#include "export_test.moc"
