// A long read off the GUI thread: its value, its failure, and the dialog
// that cancels it while the window stays live.

#include "cancellable_read.h"

#include "application.h"
#include "test_support.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

class CancellableReadTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aQuickReadGivesItsValueWithoutADialog();
    void aFailureReachesTheCaller();
    void cancelInTheDialogStopsALongRead();
    void escapeInTheDialogStopsALongRead();

private:
    void cancelLongRead(bool byEscape);
};

void CancellableReadTest::aQuickReadGivesItsValueWithoutADialog()
{
    QWidget window;
    const auto value = quorlen::readCancellably(&window, QStringLiteral("Reading"), [](const quorlen::ReadStop& stop) {
        stop.check();
        return 42;
    });
    QCOMPARE(value, std::optional<int>(42));
    QVERIFY(window.findChildren<QProgressDialog*>().isEmpty());
}

void CancellableReadTest::aFailureReachesTheCaller()
{
    QWidget window;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, quorlen::readCancellably(&window, QStringLiteral("Reading"), [](const quorlen::ReadStop&) -> int {
        throw std::runtime_error("damaged");
    }));
}

// The read asks its stop until told; the dialog, once shown, tells it.
void CancellableReadTest::cancelLongRead(bool byEscape)
{
    QWidget window;
    window.show();
    bool dialogSeen = false;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &window, [&] {
        auto* dialog = window.findChild<QProgressDialog*>();
        if (dialog == nullptr || !dialog->isVisible())
            return;
        dialogSeen = true;
        poll.stop();
        if (byEscape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->findChild<QPushButton*>()->click();
    });
    poll.start();
    const auto value = quorlen::readCancellably(&window, QStringLiteral("Reading"), [](const quorlen::ReadStop& stop) {
        for (;;) { // a read that ends only when stopped (the test's hang guard ends it otherwise)
            stop.check();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return 0;
    });
    QVERIFY(dialogSeen);
    QVERIFY(!value);
}

void CancellableReadTest::cancelInTheDialogStopsALongRead()
{
    cancelLongRead(false);
}

void CancellableReadTest::escapeInTheDialogStopsALongRead()
{
    cancelLongRead(true);
}

QUORLEN_TEST_MAIN(CancellableReadTest)

#include "cancellable_read_test.moc"
