#include "cli_run.h"

#include "descriptor.h"
#include "end_report.h"
#include "engine/limits/row_limits.h"
#include "engine/rows/row_source.h"
#include "engine/writer/sequence_writer.h"
#include "failure.h"
#include "limit_report.h"
#include "list_reading.h"
#include "messages.h"
#include "options.h"
#include "output_opening.h"
#include "progress_line.h"
#include "selection.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace quorlen::cli {

namespace {

int runLines(const Options& o, const Environment& env, const LineSource& sequence, const LineRange& range)
{
    checkSpace(o, env, sequence.bytesOf(range));
    std::optional<Descriptor> file;
    int fd = env.out;
    if (o.output) {
        file.emplace(openOutput(o, env));
        fd = file->get();
    }

    // A terminal shows progress unless the lines themselves go to it.
    const bool showProgress = o.progress == Progress::On
                              || (o.progress == Progress::Auto && env.errIsTerminal && (o.output || !env.outIsTerminal));
    ProgressRedraw redraw(env.now());
    // Over the line drawn before, clearing what is left of it.
    const auto draw = [&](const WideCount& written, std::chrono::duration<double> elapsed, const char* end) {
        say(env.err, "\r" + progressLine(written, range.count, elapsed) + "\x1b[K" + end);
    };
    WrittenHook hook;
    if (showProgress) {
        draw(WideCount(), {}, "");
        hook = [&](const WideCount& written) {
            const auto now = env.now();
            if (redraw.due(now))
                draw(written, redraw.elapsed(now), "");
        };
    }

    static const std::atomic<int> never{0};
    WriteOptions options;
    options.jobs = o.jobs != 0 ? o.jobs : std::max(1u, env.cores);
    WriteResult result = writeLines(sequence, range, fd, env.stop ? *env.stop : never, options, hook);
    if (result.error == 0 && o.output)
        result.error = file->close();
    if (showProgress)
        draw(result.linesWritten, redraw.elapsed(env.now()), "\n");
    return reportEnd(o, env, range, result);
}

// The rows a run writes; a format the lists cannot take is the user's failure.
std::unique_ptr<const LineSource> rowSource(std::vector<PaddedLines> columns, const RowFormat& format,
                                            ColumnOrders orders)
{
    try {
        return makeRowSource(std::move(columns), format, orders);
    } catch (const FormatError& e) {
        throw Failure(e.what());
    }
}

// --check: the limit figures of the selection, counted without forming a
// row; the format is checked as a run checks it.
int reportLimits(const Options& o, const Environment& env, std::vector<PaddedLines> columns, const RowFormat& format)
{
    const LineRange range = selectedRange(o.selection, rowSource(columns, format, o.orders)->lineCount());
    const LimitCounts counts = rowLimitCounts(std::move(columns), format, o.orders, range, [&] { stopIfAsked(env); });
    answer(env.out, limitReport(counts));
    return 0;
}

int runSelection(const Options& o, const Environment& env)
{
    if (o.report == Report::Lines)
        checkOutputIsNoList(o, env);
    ListColumns lists = readLists(o, env);
    RowFormat format = o.rows;
    format.line = o.format;
    format.adGroupColumn = lists.adGroupColumn;
    if (o.report == Report::Check)
        return reportLimits(o, env, std::move(lists.columns), format);
    const std::unique_ptr<const LineSource> rows = rowSource(std::move(lists.columns), format, o.orders);
    const LineSource& sequence = *rows;
    const LineRange range = selectedRange(o.selection, sequence.lineCount());

    if (o.report == Report::Count) {
        answer(env.out, range.count.toString() + "\n");
        return 0;
    }
    if (o.report == Report::Size) {
        answer(env.out, sequence.bytesOf(range).toString() + "\n");
        return 0;
    }
    return runLines(o, env, sequence, range);
}

int run(const Options& o, const Environment& env)
{
    try {
        return runSelection(o, env);
    } catch (const StoppedEarly& stopped) {
        return 128 + stopped.signal;
    }
}

} // namespace

int runCli(std::span<const std::string> args, const Environment& environment)
{
    const Parsed parsed = parseOptions(args);
    try {
        if (const auto* exit = std::get_if<Exit>(&parsed)) {
            answer(environment.out, exit->out);
            say(environment.err, exit->err);
            return exit->code;
        }
        return run(std::get<Options>(parsed), environment);
    } catch (const UsageFailure& e) {
        const Exit usage = usageError(e.what());
        say(environment.err, usage.err);
        return usage.code;
    } catch (const Failure& e) {
        tell(environment, e.what());
    } catch (const std::bad_alloc&) {
        // The writer reports its own failures, memory among them, so only
        // reading and preparing the lists ends here.
        tell(environment, "not enough memory for the keyword lists");
    } catch (const std::exception& e) {
        tell(environment, e.what());
    }
    return 1;
}

} // namespace quorlen::cli
