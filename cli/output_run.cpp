#include "output_run.h"

#include "descriptor.h"
#include "end_report.h"
#include "failure.h"
#include "engine/core/engine_error.h"
#include "engine/rows/headed_rows.h"
#include "engine/writer/earlier_files.h"
#include "engine/writer/block_buffer.h"
#include "engine/writer/sequence_writer.h"
#include "messages.h"
#include "output_opening.h"
#include "progress_line.h"
#include "split_files.h"

#include <algorithm>
#include <cerrno>
#include <optional>

namespace quorlen::cli {

namespace {

// The progress line of a run on standard error, over all its files.
class ProgressShown {
public:
    ProgressShown(const Options& o, const Environment& env, const WideCount& total)
        : env_(env), total_(total), redraw_(env.now()),
          // A terminal shows progress unless the lines themselves go to it.
          shown_(o.progress == Progress::On
                 || (o.progress == Progress::Auto && env.errIsTerminal && (o.output || !env.outIsTerminal)))
    {
        if (shown_)
            draw(WideCount(), {}, "");
    }

    // The writer's hook for lines written after `before` of the run's.
    WrittenHook hook(const WideCount& before)
    {
        if (!shown_)
            return {};
        return [this, before](const WideCount& written) {
            const auto now = env_.now();
            if (redraw_.due(now))
                draw(before + written, redraw_.elapsed(now), "");
        };
    }

    void finish(const WideCount& written)
    {
        if (shown_)
            draw(written, redraw_.elapsed(env_.now()), "\n");
    }

private:
    // Over the line drawn before, clearing what is left of it.
    void draw(const WideCount& written, std::chrono::duration<double> elapsed, const char* end)
    {
        say(env_.err, "\r" + progressLine(written, total_, elapsed) + "\x1b[K" + end);
    }

    const Environment& env_;
    WideCount total_;
    ProgressRedraw redraw_;
    bool shown_;
};

WriteOptions writeOptions(const Options& o, const Environment& env)
{
    WriteOptions options;
    options.jobs = o.jobs != 0 ? o.jobs : std::max(1u, env.cores);
    return options;
}

const std::atomic<int>& stopFlag(const Environment& env)
{
    static const std::atomic<int> never{0};
    return env.stop ? *env.stop : never;
}

int writeOne(const Options& o, const Environment& env, const LineSource& rows, const LineRange& range)
{
    checkSpace(o, env, rows.bytesOf(range));
    std::optional<Descriptor> file;
    int fd = env.out;
    if (o.output) {
        file.emplace(openOutput(o, env));
        fd = file->get();
    }
    ProgressShown progress(o, env, range.count);
    WriteResult result = writeLines(rows, range, fd, stopFlag(env), writeOptions(o, env), progress.hook({}));
    if (result.error == 0 && o.output)
        result.error = file->close();
    progress.finish(result.linesWritten);
    return reportEnd(o, env, range, result, outputPlace(o));
}

// A run that replaces its files owns the set: the files of an earlier
// split into more would be imported with them.
void removeEarlierFiles(const Environment& env, const SplitFiles& files)
{
    const std::vector<std::string> earlier = files.earlierFiles();
    if (earlier.empty())
        return;
    try {
        removeFiles(earlier);
    } catch (const EngineError& e) {
        throw Failure(e.what());
    }
    tell(env, "removed " + std::to_string(earlier.size()) + (earlier.size() == 1 ? " file" : " files")
                  + " of an earlier split: " + namesOfRun(earlier));
}

// File after file, each a writer run of its own: a stop or a failure ends
// the run in the file it came in, and the report counts the lines of all.
int writeSplit(const Options& o, const Environment& env, const LineSource& rows, const LineRange& part,
               const LineRange& range, const std::string& head)
{
    const SplitFiles files(*o.output, *o.splitRows, part, range);
    checkSpace(o, env, files.bytes(rows, head.size()), files);
    if (!o.append)
        removeEarlierFiles(env, files);
    ProgressShown progress(o, env, range.count);
    // One set of job buffers for all the files: each writer run would
    // otherwise allocate and clear its own.
    BlockBuffers buffers;
    WriteOptions options = writeOptions(o, env);
    options.buffers = &buffers;
    WriteResult total;
    std::string failure;
    std::optional<WideCount> lastOpened;
    for (WideCount n = files.first(); !files.empty() && n <= files.last(); n += WideCount(1)) {
        const std::string name = files.name(n);
        if (!lastOpened)
            stopIfAsked(env); // nothing written yet: nothing to resume
        if (stopFlag(env).load() != 0) {
            total.end = RunEnd::Stopped;
            break;
        }
        const int fd = openSplitFile(o, name, env);
        const int error = errno;
        Descriptor file(fd);
        if (fd < 0 && !lastOpened)
            throw Failure("Cannot create file " + name + ": " + reason(error));
        if (fd < 0) {
            total = {RunEnd::Stopped, total.linesWritten, error, {}, false};
            failure = "Cannot create file " + name;
            break;
        }
        lastOpened = n;
        failure = "Cannot write file " + name;
        const SplitFiles::File share = files.file(n);
        const HeadedRows fileRows(rows, head, share.rows);
        // A file of one block has work for one job only: no thread to start.
        WriteOptions fileOptions = options;
        if (fileRows.bytesOf(share.written) <= WideCount(options.blockBytes))
            fileOptions.jobs = 1;
        WriteResult result =
            writeLines(fileRows, share.written, fd, stopFlag(env), fileOptions, progress.hook(total.linesWritten));
        if (result.error == 0)
            result.error = file.close();
        result.linesWritten += total.linesWritten;
        total = result;
        if (total.error != 0 || total.end == RunEnd::Stopped)
            break;
    }
    progress.finish(total.linesWritten);
    EndPlace place{failure, "are in " + files.name(files.first()), {}};
    if (lastOpened && *lastOpened != files.first())
        place.holding += " to " + files.name(*lastOpened);
    // A run resumed after the lines written goes on in the file of the next.
    if (total.linesWritten < range.count)
        place.goesOnIn = files.name(files.fileOf(range.first + total.linesWritten - part.first));
    return reportEnd(o, env, range, total, place);
}

} // namespace

int writeOutput(const Options& o, const Environment& env, const LineSource& rows, const LineRange& part,
                const LineRange& range, const std::string& head)
{
    if (o.splitRows)
        return writeSplit(o, env, rows, part, range, head);
    return writeOne(o, env, rows, range);
}

} // namespace quorlen::cli
