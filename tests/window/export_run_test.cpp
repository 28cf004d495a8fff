// An export under way in the window, written on its own thread while the
// window stays live: Cancel keeps whole rows, closing waits for its end,
// and failures show the file and bring GO back.

#include "export_fixture.h"

#include "application.h"
#include "engine/figures/progress_meter.h"
#include "engine/rows/row_sequence.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <optional>
#include <string>
#include <vector>

using quorlen::ExportDialog;
using quorlen::MatchType;
using namespace quorlen::test;

class ExportRunTest : public QObject, private quorlen::test::ExportFixture {
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void cancelDuringAnExportLeavesWholeRows();
    void closingDuringAnExportWaitsForItsEnd();
    void closingDuringAFailingExportWaitsForTheErrorBox();
    void failuresShowTheFileAndReturnToGo_data();
    void failuresShowTheFileAndReturnToGo();
};

void ExportRunTest::cancelDuringAnExportLeavesWholeRows()
{
    // 24 million rows: far more than a Cancel lets through.
    QString keywords;
    for (int i = 0; i < 200; ++i)
        keywords += QStringLiteral("kw%1\n").arg(i);
    for (QPlainTextEdit* memo : {form().Memo1, form().Memo2, form().Memo3})
        memo->setPlainText(keywords);
    form().CheckBox3->setChecked(true);
    const QString out = path(QStringLiteral("many.txt"));
    asker_->answers.push_back(pressOk([](ExportDialog& d) { tick(d, true, true, true); }));

    // Cancel as soon as the first figure shows.
    QString captionDuringExport;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (form().Label2->text() == QStringLiteral("Done: 0%"))
            return;
        watcher.stop();
        captionDuringExport = form().Panel1->text();
        QTest::mouseClick(form().Panel1, Qt::LeftButton);
        QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
        go(std::nullopt, {}); // a GO while the export stops is ignored
    });
    watcher.start(0);
    go(out, kMatchTypes);
    QCOMPARE(form().Panel1->text(), QStringLiteral("Cancel"));
    waitForTheExportsEnd();
    QCOMPARE(captionDuringExport, QStringLiteral("Cancel"));
    QCOMPARE(chooser_->showings.size(), std::size_t{1});
    chooser_->answers.clear();

    std::vector<quorlen::PaddedLines> columns(3);
    for (int i = 0; i < 200; ++i) {
        for (auto& c : columns)
            c.append("kw" + std::to_string(i));
    }
    quorlen::RowFormat format;
    format.matches = {MatchType::Broad, MatchType::Phrase, MatchType::Exact};
    const quorlen::RowSequence rows(columns, format);
    const QByteArray written = readBytes(out);
    // The rows whose bytes the file holds, found by bisection.
    std::uint64_t low = 0;
    std::uint64_t high = rows.lineCount().low64();
    while (low < high) {
        const std::uint64_t mid = (low + high + 1) / 2;
        if (rows.bytesBefore(mid) <= quorlen::WideCount(static_cast<std::uint64_t>(written.size())))
            low = mid;
        else
            high = mid - 1;
    }
    QCOMPARE(rows.bytesBefore(low), quorlen::WideCount(static_cast<std::uint64_t>(written.size())));
    QVERIFY(low > 0);
    QVERIFY(low < rows.lineCount().low64());
    QVERIFY(written.endsWith(QByteArray::fromStdString(rows.lines(low - 1, 1))));
    QVERIFY(written.startsWith(QByteArray::fromStdString(rows.lines(0, 3))));

    quorlen::ProgressMeter meter(rows.lineCount().toDouble(), ".");
    meter.addLines(low);
    QCOMPARE(form().Label2->text().toStdString(), std::string(meter.text()));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    go(std::nullopt, {}); // idle again
    QCOMPARE(chooser_->showings.size(), std::size_t{2});
}

void ExportRunTest::closingDuringAnExportWaitsForItsEnd()
{
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    fillTwoColumns();
    const QString out = path(QStringLiteral("out.txt"));
    asker_->answers.push_back(pressOk());
    go(out, kMatchTypes);
    QVERIFY(exporting());
    form().close();
    QVERIFY(form().isVisible());

    QTRY_VERIFY(!form().isVisible());
    QVERIFY(!exporting());
    quorlen::RowFormat format;
    format.matches = {MatchType::Broad};
    const quorlen::RowSequence rows(twoColumns(), format);
    QCOMPARE(readBytes(out), QByteArray::fromStdString(rows.lines(0, 4)));

    // Closing, then Cancel: the export stops and the window closes.
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    asker_->answers.push_back(pressOk());
    go(out, kMatchTypes);
    form().close();
    QTest::mouseClick(form().Panel1, Qt::LeftButton);
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    QTRY_VERIFY(!form().isVisible());
}

void ExportRunTest::closingDuringAFailingExportWaitsForTheErrorBox()
{
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    fillTwoColumns();
    quorlen::test::ErrorBoxCatcher catcher;
    bool visibleWithTheBox = false;
    catcher.whenSeen = [&] { visibleWithTheBox = form().isVisible(); };
    asker_->answers.push_back(pressOk());
    go(QStringLiteral("/dev/full"), kMatchTypes);
    form().close();

    QTRY_COMPARE(catcher.boxes.size(), std::size_t{1});
    QCOMPARE(catcher.boxes.front().text, QStringLiteral("Cannot write file /dev/full: No space left on device."));
    QVERIFY(visibleWithTheBox);
    QTRY_VERIFY(!form().isVisible());
}

void ExportRunTest::failuresShowTheFileAndReturnToGo_data()
{
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("message");

    QTest::newRow("folder missing") << QStringLiteral("/no/such/folder/out.csv")
                                    << QStringLiteral("Cannot create file /no/such/folder/out.csv: No such file or directory.");
    QTest::newRow("disk full") << QStringLiteral("/dev/full")
                               << QStringLiteral("Cannot write file /dev/full: No space left on device.");
}

void ExportRunTest::failuresShowTheFileAndReturnToGo()
{
    QFETCH(QString, out);
    QFETCH(QString, message);
    fillTwoColumns();
    form().Label2->setText(QStringLiteral("Done: 50%"));
    quorlen::test::ErrorBoxCatcher catcher;
    asker_->answers.push_back(pressOk([](ExportDialog& d) {
        control<QLineEdit>(d, "adGroup").setText(QStringLiteral("Group"));
    }));
    go(out, kGoogle);

    QTRY_COMPARE(catcher.boxes.size(), std::size_t{1});
    QCOMPARE(catcher.boxes.front().title, QStringLiteral("Quorlen"));
    QCOMPARE(catcher.boxes.front().text, message);
    QCOMPARE(catcher.boxes.front().icon, QMessageBox::Critical);
    QVERIFY(!exporting());
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%")); // no figure the file does not hold
    go(std::nullopt, {}); // the next click is a GO
    QCOMPARE(chooser_->showings.size(), std::size_t{2});
}


QUORLEN_TEST_MAIN(ExportRunTest)
#include "export_run_test.moc"
