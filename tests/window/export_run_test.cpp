// An export under way in the window, written on its own thread while the
// window stays live: Cancel keeps whole rows, closing waits for its end, a
// FIFO waits for its reader without holding the window, and failures show
// the file and how many whole rows it holds, and bring GO back.

#include "export_fixture.h"

#include "application.h"
#include "engine/figures/progress_meter.h"
#include "engine/rows/row_sequence.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

using quorlen::ExportDialog;
using quorlen::MatchType;
using namespace quorlen::test;

namespace {

// The rows of the file, found by bisection over the rows' offsets: how
// many whole rows its bytes are, or nothing when they end inside a row.
std::optional<std::uint64_t> wholeRowsOf(const quorlen::LineSource& rows, const QByteArray& written)
{
    const quorlen::WideCount size(static_cast<std::uint64_t>(written.size()));
    std::uint64_t low = 0;
    std::uint64_t high = rows.lineCount().low64();
    while (low < high) {
        const std::uint64_t mid = (low + high + 1) / 2;
        if (rows.bytesBefore(mid) <= size)
            low = mid;
        else
            high = mid - 1;
    }
    if (rows.bytesBefore(low) != size || written != QByteArray::fromStdString(rows.lines(0, low)))
        return std::nullopt;
    return low;
}

// Files this process writes may grow to `bytes` only while it lives; a
// write beyond fails with EFBIG instead of ending the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

// Reads a FIFO on a thread of its own, from when its writer opens it until
// it closes it.
class FifoReader {
public:
    explicit FifoReader(std::string path) : path_(std::move(path)), thread_([this] { read(); }) {}
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    ~FifoReader()
    {
        // A writer that never came: open the other end so the read ends.
        if (!done_.load()) {
            const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0)
                ::close(fd);
        }
        thread_.join();
    }

    bool done() const { return done_.load(); }
    // Once done.
    QByteArray bytes() const { return bytes_; }

private:
    void read()
    {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        char buffer[65536];
        ssize_t n = 0;
        while (fd >= 0 && (n = ::read(fd, buffer, sizeof buffer)) > 0)
            bytes_.append(buffer, static_cast<qsizetype>(n));
        if (fd >= 0)
            ::close(fd);
        done_.store(true);
    }

    std::string path_;
    QByteArray bytes_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

} // namespace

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
    void failedExportTellsTheWholeRowsItsFileHolds();
    void failedSplitExportTellsTheFilesThatHoldTheRows();
    void exportToAFifoWaitsForItsReaderWithTheWindowLive();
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
    const std::optional<std::uint64_t> whole = wholeRowsOf(rows, readBytes(out));
    QVERIFY(whole);
    const std::uint64_t low = *whole;
    QVERIFY(low > 0);
    QVERIFY(low < rows.lineCount().low64());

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
    QCOMPARE(catcher.boxes.front().text,
             QStringLiteral("Cannot write file /dev/full: No space left on device.\n0 of 4 rows are in /dev/full."));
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
                               << QStringLiteral("Cannot write file /dev/full: No space left on device.\n"
                                                 "0 of 4 rows are in /dev/full.");
}

void ExportRunTest::failuresShowTheFileAndReturnToGo()
{
    QFETCH(QString, out);
    QFETCH(QString, message);
    fillTwoColumns();
    form().Label2->setText(QStringLiteral("Done: 50%"));
    quorlen::test::ErrorBoxCatcher catcher;
    asker_->answers.push_back(pressOk([](ExportDialog& d) {
        control<QLineEdit>(d, "campaign").setText(QStringLiteral("Spring"));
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

void ExportRunTest::failedExportTellsTheWholeRowsItsFileHolds()
{
    // 40,000 rows of 8 to 12 bytes, into a file that may not pass 100,000.
    QString keywords;
    for (int i = 0; i < 200; ++i)
        keywords += QStringLiteral("kw%1\n").arg(i);
    form().Memo1->setPlainText(keywords);
    form().Memo2->setPlainText(keywords);
    const QString out = path(QStringLiteral("limited.txt"));
    quorlen::test::ErrorBoxCatcher catcher;
    asker_->answers.push_back(pressOk());
    {
        const FileSizeLimit limit(100000);
        go(out, kMatchTypes);
        QTRY_COMPARE(catcher.boxes.size(), std::size_t{1});
    }

    std::vector<quorlen::PaddedLines> columns(2);
    for (int i = 0; i < 200; ++i) {
        for (auto& c : columns)
            c.append("kw" + std::to_string(i));
    }
    quorlen::RowFormat format;
    format.matches = {MatchType::Broad};
    const quorlen::RowSequence rows(columns, format);
    const std::optional<std::uint64_t> whole = wholeRowsOf(rows, readBytes(out));
    QVERIFY(whole);
    QVERIFY(rows.bytesBefore(*whole + 1) > quorlen::WideCount(100000)); // every row that fit
    QCOMPARE(catcher.boxes.front().text, QStringLiteral("Cannot write file %1: File too large.\n"
                                                        "%2 of 40000 rows are in %1.")
                                             .arg(out)
                                             .arg(*whole));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%"));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
}

void ExportRunTest::failedSplitExportTellsTheFilesThatHoldTheRows()
{
    fillTwoColumns();
    // The third file cannot be created: a folder has its name.
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("out-0003.txt")));
    quorlen::test::ErrorBoxCatcher catcher;
    asker_->answers.push_back(pressOk([](ExportDialog& d) {
        tick(d, true, false, true);
        control<QCheckBox>(d, "split").setChecked(true);
        control<QSpinBox>(d, "rowsPerFile").setValue(3);
    }));
    go(path(QStringLiteral("out.txt")), kMatchTypes);

    QTRY_COMPARE(catcher.boxes.size(), std::size_t{1});
    QCOMPARE(catcher.boxes.front().text,
             QStringLiteral("Cannot create file %1: Is a directory.\n6 of 8 rows are in %2 to %3.")
                 .arg(path(QStringLiteral("out-0003.txt")), path(QStringLiteral("out-0001.txt")),
                      path(QStringLiteral("out-0002.txt"))));
    quorlen::RowFormat format;
    format.matches = {MatchType::Broad, MatchType::Exact};
    const quorlen::RowSequence rows(twoColumns(), format);
    QCOMPARE(readBytes(path(QStringLiteral("out-0001.txt"))) + readBytes(path(QStringLiteral("out-0002.txt"))),
             QByteArray::fromStdString(rows.lines(0, 6)));
    QVERIFY(!exporting());
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
}

void ExportRunTest::exportToAFifoWaitsForItsReaderWithTheWindowLive()
{
    fillTwoColumns();
    form().Label2->setText(QStringLiteral("Done: 100%")); // the last run's
    const QString fifo = path(QStringLiteral("fifo.csv"));
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    quorlen::test::ErrorBoxCatcher catcher;
    const auto named = [](ExportDialog& d) {
        control<QLineEdit>(d, "campaign").setText(QStringLiteral("fifo"));
        control<QLineEdit>(d, "adGroup").setText(QStringLiteral("G"));
    };
    asker_->answers.push_back(pressOk(named));
    go(fifo, kGoogle);

    // No reader: the export waits on its own thread, and the window goes on.
    QVERIFY(exporting());
    QCOMPARE(form().Panel1->text(), QStringLiteral("Cancel"));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%"));
    bool delivered = false;
    QTimer::singleShot(0, this, [&] { delivered = true; });
    QTRY_VERIFY(delivered);
    form().Memo1->setPlainText(QStringLiteral("a\nb\nc"));
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 6"));
    QVERIFY(exporting());
    // Cancel ends the wait, and nothing is told: nothing went wrong.
    QTest::mouseClick(form().Panel1, Qt::LeftButton);
    QTRY_VERIFY(!exporting());
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));

    // A reader that comes gets every row.
    form().Memo1->setPlainText(QStringLiteral("a\nb"));
    const FifoReader reader(QFile::encodeName(fifo).toStdString());
    asker_->answers.push_back(pressOk(named));
    go(fifo, kGoogle);
    waitForTheExportsEnd();
    QTRY_VERIFY(reader.done());
    quorlen::RowFormat format;
    format.file = quorlen::FileFormat::GoogleAds;
    format.matches = {MatchType::Broad};
    format.campaign = "fifo";
    format.adGroup = "G";
    const quorlen::RowSequence rows(twoColumns(), format);
    QCOMPARE(reader.bytes(), QByteArray::fromStdString(rows.lines(0, 4)));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 100%"));
    QVERIFY(catcher.boxes.empty());
}

QUORLEN_TEST_MAIN(ExportRunTest)
#include "export_run_test.moc"
