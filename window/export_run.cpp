#include "export_run.h"

#include "engine/core/engine_error.h"
#include "engine/rows/headed_rows.h"
#include "engine/writer/earlier_files.h"
#include "engine/writer/numbered_files.h"
#include "engine/writer/sequence_writer.h"
#include "export_file.h"
#include "progress_text.h"

#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace quorlen {

namespace {

std::string failure(const char* what, const std::string& path, int error)
{
    return std::string(what) + " " + path + ": " + std::strerror(error);
}

} // namespace

std::string filesText(const ExportEnd& end)
{
    std::string text;
    if (!end.holding.empty() && !end.rowsWritten.isZero())
        text = "Written: " + end.holding;
    if (end.removedCount != 0)
        text += (text.empty() ? "" : "\n") + std::string("Removed ") + std::to_string(end.removedCount)
              + (end.removedCount == 1 ? " file" : " files") + " of an earlier split: " + end.removed;
    return text;
}

std::string failureText(const ExportEnd& end)
{
    if (end.failure.empty())
        return {};
    std::string text = end.failure;
    if (!end.holding.empty() && !end.partialLine && end.rowsWritten != end.rows)
        text += ".\n" + end.rowsWritten.toString() + " of " + end.rows.toString() + " rows are in " + end.holding;
    return text;
}

ExportRun::ExportRun(std::unique_ptr<const LineSource> rows, ExportFiles files, Hooks hooks, QObject* parent)
    : QObject(parent)
    , rows_(std::move(rows))
    , files_(std::move(files))
    , hooks_(std::move(hooks))
    , meter_(rows_->lineCount().toDouble(), std::string(1, kRunSeparator))
{
    writer_ = std::jthread([this] { write(); });
}

ExportRun::~ExportRun()
{
    stop();
    if (writer_.joinable())
        writer_.join();
}

void ExportRun::write()
{
    ExportEnd end;
    end.rows = rows_->lineCount();
    if (!files_.rowsPerFile) {
        if (writeFile(files_.path, *rows_, end))
            end.holding = files_.path;
    } else {
        writeFiles(end);
    }
    QMetaObject::invokeMethod(this, [this, end] { finish(end); }, Qt::QueuedConnection);
}

// File after file, each a writer run of its own: a stop or a failure ends
// the export in the file it came in. The export replaces its files, so it
// owns the set: first the files an earlier split into more left go.
void ExportRun::writeFiles(ExportEnd& end)
{
    const NumberedFiles files(files_.path, *files_.rowsPerFile, end.rows);
    if (!files.count().isZero()) {
        const std::vector<std::string> earlier = earlierFilesPast(files, files.count());
        try {
            removeFiles(earlier);
        } catch (const EngineError& e) {
            end.end = RunEnd::Stopped;
            end.failure = e.what();
            return;
        }
        end.removed = namesOfRun(earlier);
        end.removedCount = earlier.size();
    }
    std::string first;
    for (WideCount n(1); n <= files.count(); n += WideCount(1)) {
        const std::string name = files.name(n);
        const HeadedRows fileRows(*rows_, files_.head, files.rows(n));
        if (writeFile(name, fileRows, end)) {
            if (first.empty())
                first = name;
            end.holding = name == first ? name : first + " to " + name;
        }
        if (!end.failure.empty() || end.end == RunEnd::Stopped)
            break;
    }
}

// Writes all of rows to the file at name and adds how it went to end;
// false when the file did not open.
bool ExportRun::writeFile(const std::string& name, const LineSource& rows, ExportEnd& end)
{
    const OpenedFile file = openExportFile(name, stop_);
    if (file.fd < 0) {
        end.end = RunEnd::Stopped;
        if (file.error != 0)
            end.failure = failure("Cannot create file", name, file.error);
        return false;
    }
    WriteOptions options;
    options.jobs = static_cast<unsigned>(std::max(1, QThread::idealThreadCount()));
    const WideCount before = end.rowsWritten;
    const WriteResult result = writeLines(rows, {WideCount(), rows.lineCount()}, file.fd, stop_, options,
                                          [this, before](const WideCount& n) { written(before + n); });
    int error = result.error;
    if (::close(file.fd) != 0 && error == 0)
        error = errno;
    end.rowsWritten += result.linesWritten;
    end.partialLine = result.partialLine;
    if (result.end == RunEnd::Stopped)
        end.end = RunEnd::Stopped;
    if (error != 0) {
        end.end = RunEnd::Stopped;
        // An exception without an errno (a failing job) brings its own text.
        end.failure = result.message.empty() ? failure("Cannot write file", name, error)
                                             : "Cannot write file " + name + ": " + result.message;
    }
    return true;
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

void ExportRun::finish(const ExportEnd& end)
{
    ended_ = end;
    if (!end.failure.empty()) {
        hooks_.finished(failureText(end));
        return;
    }
    showWritten(end.rowsWritten);
    hooks_.finished({});
}

} // namespace quorlen
