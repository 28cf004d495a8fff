#include "cancellable_read.h"

#include "busy_cursor.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <exception>
#include <thread>

namespace quorlen {

namespace {

// How long a read runs before its dialog shows: a quick one shows none.
constexpr std::chrono::milliseconds kDialogAfter{1000};

} // namespace

bool runCancellably(QWidget* parent, const QString& what, const std::function<void(const ReadStop&)>& read)
{
    const BusyCursor busy;
    QEventLoop loop;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    std::exception_ptr failure;
    bool stopped = false;
    std::jthread reader([&] {
        try {
            read(ReadStop([&cancelled] { return cancelled.load(std::memory_order_relaxed); }));
        } catch (const TableReadStopped&) {
            stopped = true;
        } catch (...) {
            failure = std::current_exception();
        }
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });

    // The first second: the window repaints, but takes no clicks or keys
    // (they wait), so nothing starts a second load under this one.
    QTimer::singleShot(kDialogAfter, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) {
        QProgressDialog dialog(what, QObject::tr("Cancel"), 0, 0, parent);
        dialog.setWindowModality(Qt::WindowModal);
        dialog.setMinimumDuration(0);
        dialog.setAutoClose(false);
        dialog.setAutoReset(false);
        QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, [&] {
            cancelled = true;
            dialog.setLabelText(QObject::tr("Stopping…"));
        });
        dialog.show();
        while (!done)
            loop.exec();
    }
    reader.join();
    if (failure)
        std::rethrow_exception(failure);
    return !stopped;
}

} // namespace quorlen
