#include "cli_run.h"

#include "engine/limits/ad_group_sizes.h"
#include "engine/limits/list_finding_notes.h"
#include "engine/limits/row_limits.h"
#include "engine/limits/same_keyword_lines.h"
#include "engine/rows/file_head.h"
#include "engine/rows/row_source.h"
#include "failure.h"
#include "limit_report.h"
#include "list_reading.h"
#include "messages.h"
#include "options.h"
#include "output_opening.h"
#include "output_run.h"
#include "refused_lists.h"
#include "row_options.h"
#include "selection.h"
#include "split_files.h"

#include <memory>
#include <optional>
#include <vector>

namespace quorlen::cli {

namespace {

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

// The head of each split file after the first: the first has the row
// source's own head before its first row.
std::string splitHead(const Options& o, const RowFormat& format)
{
    if (!o.splitRows)
        return {};
    try {
        return laterFileHead(format);
    } catch (const FormatError& e) {
        throw Failure(e.what());
    }
}

// --check: the limit figures of the selection, counted without forming a
// row, and the ad groups' fill over every row the options make (an ad
// group takes the keywords of every file imported into it); the format is
// checked as a run checks it.
int reportLimits(const Options& o, const Environment& env, std::vector<PaddedLines> columns, const RowFormat& format)
{
    const WideCount total = rowSource(columns, format, o.orders)->lineCount();
    const LineRange range = selectedRange(o.selection, total);
    const std::optional<AdGroupSizes> adGroups = adGroupSizes(columns, format, total);
    const std::optional<WideCount> repeated =
        format.file == FileFormat::Lines ? std::nullopt : std::optional(repeatedRows(columns, format, o.orders));
    const LimitCounts counts = rowLimitCounts(std::move(columns), format, o.orders, range, [&] { stopIfAsked(env); });
    answer(env.out, limitReport(counts, adGroups) + repeatedReport(repeated));
    return 0;
}

// What the lists give that the platforms take otherwise than the person
// may think; allRows: the run's row count, when its rows are formed.
void tellListNotes(const Options& o, const Environment& env, const ListColumns& lists, const RowFormat& format,
                   const std::optional<WideCount>& allRows)
{
    if (o.quiet)
        return;
    for (const std::string& note :
         listFindingNotes(lists.columns, lists.names, format, o.orders, "--unique=platform drops such lines",
                          [&](std::size_t column, std::int32_t line) { return lists.givenLine(column, line); }, allRows))
        tell(env, note);
}

int runSelection(const Options& o, const Environment& env)
{
    if (o.report == Report::Lines)
        checkOutputIsNoList(o, env);
    ListColumns lists = readLists(o, env);
    stopIfAsked(env); // a signal during the last read ends the run, --count's too
    const RowFormat format = rowFormatOf(o, lists.campaignColumn, lists.adGroupColumn);
    if (o.report == Report::Lines)
        refuseText(lists, format, o.orders, o.lists);
    if (o.report == Report::Lines && !o.force)
        refuseOverfullAdGroups(lists, format, o.orders);
    if (o.report == Report::Check) {
        tellListNotes(o, env, lists, format, std::nullopt);
        return reportLimits(o, env, std::move(lists.columns), format);
    }
    // The notes count over the run's rows: formed first, they are formed
    // once. A format the lists cannot take fails after the notes, as the
    // split files' head does. Plain lines have no notes: their columns move
    // into the rows uncopied.
    const bool noted = !o.quiet && format.file != FileFormat::Lines;
    std::unique_ptr<const LineSource> rows;
    std::optional<Failure> unformed;
    try {
        rows = rowSource(noted ? lists.columns : std::move(lists.columns), format, o.orders);
    } catch (const Failure& e) {
        unformed = e;
    }
    if (noted)
        tellListNotes(o, env, lists, format, rows ? std::optional(rows->lineCount()) : std::nullopt);
    lists.columns = {};
    const std::string head = splitHead(o, format);
    if (unformed)
        throw *unformed;
    const WideCount total = rows->lineCount();
    const LineRange part = partRange(o.selection, total);
    const LineRange range = selectedRange(o.selection, total);

    if (o.report == Report::Count) {
        answer(env.out, range.count.toString() + "\n");
        return 0;
    }
    if (o.report == Report::Size) {
        const WideCount bytes = o.splitRows ? SplitFiles(*o.output, *o.splitRows, part, range).bytes(*rows, head.size())
                                            : rows->bytesOf(range);
        answer(env.out, bytes.toString() + "\n");
        return 0;
    }
    return writeOutput(o, env, *rows, part, range, head);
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
        say(environment.err, usageExit(e.what()).err);
        return 2;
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
