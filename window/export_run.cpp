#include "export_run.h"

#include "engine/core/engine_error.h"
#include "progress_text.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quorlen {

namespace {

std::string failure(const char* what, const std::string& path, int error)
{
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

} // namespace

ExportRun::ExportRun(std::unique_ptr<const LineSource> rows, std::string path, Hooks hooks, QObject* parent)
    : QObject(parent)
    , rows_(std::move(rows))
    , path_(std::move(path))
    , hooks_(std::move(hooks))
    , meter_(rows_->lineCount().toDouble(), std::string(1, kRunSeparator))
{
    fd_ = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0)
        throw EngineError(failure("Cannot create file", path_, errno));
    try {
        writer_ = std::jthread([this] { write(); });
    } catch (...) {
        ::close(fd_);
        throw;
    }
}

ExportRun::~ExportRun()
{
    stop();
    if (writer_.joinable())
        writer_.join();
}

void ExportRun::write()
{
    WriteOptions options;
    options.jobs = static_cast<unsigned>(std::max(1, QThread::idealThreadCount()));
    const WriteResult result = writeLines(*rows_, {WideCount(), rows_->lineCount()}, fd_, stop_, options,
                                          [this](const WideCount& rows) { written(rows); });
    int error = result.error;
    if (::close(fd_) != 0 && error == 0)
        error = errno;
    QMetaObject::invokeMethod(this, [this, result, error] { finish(result, error); }, Qt::QueuedConnection);
}

void ExportRun::written(const WideCount& rows)
{
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPosted_ < kProgressInterval)
        return;
    lastPosted_ = now;
    QMetaObject::invokeMethod(this, [this, rows] { showWritten(rows); }, Qt::QueuedConnection);
}

void ExportRun::showWritten(const WideCount& rows)
{
    if (rows <= shown_)
        return;
    meter_.addLines((rows - shown_).low64());
    shown_ = rows;
    hooks_.progress(meter_.text());
}

void ExportRun::finish(const WriteResult& result, int error)
{
    if (error != 0) {
        // An exception without an errno (a failing job) brings its own text.
        hooks_.finished(result.message.empty() ? failure("Cannot write file", path_, error)
                                               : "Cannot write file " + path_ + ": " + result.message);
        return;
    }
    showWritten(result.linesWritten);
    hooks_.finished({});
}

} // namespace quorlen
