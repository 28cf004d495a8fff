#include "cli_run.h"

#include "engine/limits/row_limits.h"
#include "engine/lists/keyword_lines.h"
#include "engine/rows/row_source.h"
#include "engine/writer/sequence_writer.h"
#include "engine/writer/write_fully.h"
#include "limit_report.h"
#include "options.h"
#include "progress_line.h"
#include "tidy_note.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <signal.h>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorlen::cli {

namespace {

// A failure to report on one line, then exit 1.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string reason(int error)
{
    return std::strerror(error);
}

// Messages on standard error: when that fails there is nowhere left to tell.
void say(int fd, std::string_view text)
{
    static_cast<void>(writeFully(fd, text));
}

// A result on standard output; a reader that has gone is no failure.
void answer(int fd, std::string_view text)
{
    const int error = writeFully(fd, text);
    if (error != 0 && error != EPIPE)
        throw Failure("Cannot write standard output: " + reason(error));
}

void tell(const Environment& env, const std::string& message)
{
    say(env.err, std::string(kProgram) + ": " + message + "\n");
}

// An open descriptor, closed on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now and returns 0, or the errno of a failed close.
    int close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

// A stop signal that came before any line was written: the exit code says
// it all, and there is nothing to resume.
struct StoppedEarly {
    int signal = 0;
};

void stopIfAsked(const Environment& env)
{
    if (env.stop != nullptr && env.stop->load() != 0)
        throw StoppedEarly{env.stop->load()};
}

// open(2) that a stop signal interrupts (a FIFO waits in open for its other
// end); -1 and errno on a failure.
int openUnlessStopped(const std::string& name, int flags, const Environment& env)
{
    for (;;) {
        stopIfAsked(env);
        const int fd = ::open(name.c_str(), flags, 0666);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

std::string readAll(int fd, const std::string& name, const Environment& env)
{
    // A regular file is read into one buffer of its size; anything else
    // (standard input, a pipe) in growing steps.
    struct stat st {};
    std::size_t step = std::size_t{64} << 10;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        step = static_cast<std::size_t>(st.st_size) + 1;
    std::string bytes;
    for (;;) {
        stopIfAsked(env); // a terminal or a pipe may keep the reader waiting
        const std::size_t at = bytes.size();
        bytes.resize(at + step);
        const ssize_t n = ::read(fd, bytes.data() + at, step);
        const int error = errno;
        bytes.resize(at + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0 && error == EINTR)
            continue;
        if (n < 0)
            throw Failure("Cannot open file " + name + ": " + reason(error));
        if (n == 0)
            return bytes;
        step = std::max(step, bytes.size());
    }
}

// The lines of one keyword list; the file's bytes are dropped once split.
PaddedLines readList(const std::string& name, const Environment& env)
{
    std::string bytes;
    if (name == "-") {
        bytes = readAll(env.in, "-", env);
    } else {
        const Descriptor file(openUnlessStopped(name, O_RDONLY | O_CLOEXEC, env));
        if (file.get() < 0)
            throw Failure("Cannot open file " + name + ": " + reason(errno));
        bytes = readAll(file.get(), name, env);
    }
    try {
        return keywordLines(bytes);
    } catch (const std::length_error&) {
        throw Failure("Cannot open file " + name + ": more than 2147483647 lines");
    }
}

// floor(k * total / n) for k <= n, exact at any size: k * total may not fit
// in 256 bits, so the quotient and a remainder below n are carried instead,
// one bit of total at a time.
WideCount shareOf(const WideCount& k, const WideCount& total, const WideCount& n)
{
    if (k == n)
        return total;
    std::vector<bool> bits; // of total, least significant first
    for (WideCount rest = total; !rest.isZero();) {
        const WideCount::Division half = rest.divMod(2);
        bits.push_back(half.remainder != 0);
        rest = half.quotient;
    }
    // k * (the bits taken so far) == quotient * n + remainder
    WideCount quotient, remainder;
    const auto add = [&](WideCount value) { // value < n
        if (remainder >= n - value) {
            remainder -= n - value;
            quotient += 1;
        } else {
            remainder += value;
        }
    };
    for (auto bit = bits.rbegin(); bit != bits.rend(); ++bit) {
        quotient += quotient;
        add(remainder);
        if (*bit)
            add(k);
    }
    return quotient;
}

// The lines the selection picks out of a sequence of `total` lines.
LineRange selectedRange(const Selection& s, const WideCount& total)
{
    const WideCount partFirst = shareOf(s.part - 1, total, s.parts);
    const WideCount partLines = shareOf(s.part, total, s.parts) - partFirst;
    const WideCount skipped = min(s.skip, partLines);
    WideCount count = partLines - skipped;
    if (s.limit)
        count = min(count, *s.limit);
    return {partFirst + skipped, count};
}

std::string outputName(const Options& o)
{
    return o.output ? *o.output : std::string("standard output");
}

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Where the bytes written to `path` land: the end of its chain of symbolic
// links, which opening with O_CREAT creates when it is missing.
std::string linkTarget(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) { // the kernel gives up after 40 links too
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) == target.size())
            return path;
        target.resize(static_cast<std::size_t>(n));
        path = target.starts_with('/') ? target : folderOf(path) + "/" + target;
    }
    return path;
}

// Where an output path writes: the file at the end of its links, or the
// folder that will hold that file when it does not exist yet.
struct Place {
    Descriptor fd; // opened for fstat only (a FIFO does not wait); -1 when nothing opens
    bool exists = false;
};

Place placeOf(const std::string& path)
{
    const std::string target = linkTarget(path);
    const int file = ::open(target.c_str(), O_PATH | O_CLOEXEC);
    if (file >= 0)
        return {Descriptor(file), true};
    return {Descriptor(::open(folderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)), false};
}

// The bytes the output may take: the free space of the file system it goes
// to, plus what the file being replaced holds now. nullopt when that is not
// known or the output is not a regular file (a device, a pipe, a folder).
std::optional<WideCount> roomFor(const Options& o, const Environment& env)
{
    struct stat st {};
    if (!o.output) {
        if (::fstat(env.out, &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
        const auto free = env.freeBytes(env.out);
        return free ? std::optional<WideCount>(*free) : std::nullopt;
    }
    const Place place = placeOf(*o.output);
    if (place.fd.get() < 0 || ::fstat(place.fd.get(), &st) != 0)
        return std::nullopt; // creating the file will tell what is wrong
    if (place.exists && !S_ISREG(st.st_mode))
        return std::nullopt;
    const auto free = env.freeBytes(place.fd.get());
    if (!free)
        return std::nullopt;
    const std::uint64_t replaced = place.exists && !o.append ? static_cast<std::uint64_t>(st.st_blocks) * 512 : 0;
    return WideCount(*free) + WideCount(replaced);
}

// Refuses a run whose output cannot fit where it goes. Before the output
// file is opened, so a refused run changes nothing.
void checkSpace(const Options& o, const Environment& env, const WideCount& need)
{
    if (o.force || !env.freeBytes)
        return;
    const auto available = roomFor(o, env);
    if (!available || need <= *available)
        return;
    throw Failure("not enough space for " + outputName(o) + ": the output needs " + groupedDigits(need)
                  + " bytes, its file system has " + groupedDigits(*available)
                  + " free; write a smaller selection with --limit or --part, or use --force to write anyway");
}

// The output file, opened for writing; a stop signal while it waits (a FIFO
// with no reader yet) ends the run before anything is written.
int openOutput(const Options& o, const Environment& env)
{
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (o.append ? O_APPEND : O_TRUNC);
    const int fd = openUnlessStopped(*o.output, flags, env);
    if (fd < 0)
        throw Failure("Cannot create file " + *o.output + ": " + reason(errno));
    return fd;
}

// What to add to the same command to write the lines a stopped run left.
std::string resumeAdvice(const Options& o, const LineRange& range, const WideCount& written)
{
    const Selection& s = o.selection;
    std::string advice = "add --skip=" + (s.skip + written).toString();
    if (s.limit)
        advice += " --limit=" + (range.count - written).toString();
    return advice + (o.output ? " --append" : " and append to the same output");
}

// The failure or stop that ended a run, then how to finish the job: the
// output holds exactly the lines counted, so the same advice serves both.
int reportEnd(const Options& o, const Environment& env, const LineRange& range, const WriteResult& result)
{
    if (result.error == EPIPE && !o.output)
        return 128 + SIGPIPE; // the reader has gone: end quietly, as a pipeline expects
    const std::string lines = result.linesWritten.toString() + " of " + range.count.toString() + " lines";
    if (result.error != 0) {
        const std::string why = result.message.empty() ? reason(result.error) : result.message;
        tell(env, "Cannot write " + (o.output ? "file " + *o.output : outputName(o)) + ": " + why);
        // Nothing to finish after a failed close, and a pipe that took part
        // of a line cannot take it back.
        if (!result.partialLine && result.linesWritten != range.count)
            tell(env, lines + (o.output ? " are in " + *o.output : std::string(" went to standard output"))
                          + "; to finish: " + resumeAdvice(o, range, result.linesWritten));
        return 1;
    }
    if (result.end == RunEnd::Stopped) {
        const int signal = env.stop ? env.stop->load() : 0;
        tell(env, "stopped after " + lines + "; to finish: " + resumeAdvice(o, range, result.linesWritten));
        return 128 + (signal != 0 ? signal : SIGINT);
    }
    return 0;
}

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

// The list that names the ad groups takes part, and every line names one.
void checkAdGroups(const std::string& name, const PaddedLines& lines)
{
    if (lines.count() == 0)
        throw Failure(name + " holds no line, so it cannot name the ad groups");
    for (std::int32_t i = 0; i < lines.count(); ++i)
        if (lines.line(i).empty())
            throw Failure(name + " line " + std::to_string(i + 1) + " is empty: it cannot name an ad group");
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
    const auto note = [&](const std::string& text) {
        if (!o.quiet)
            tell(env, text);
    };
    std::vector<PaddedLines> columns;
    RowFormat format = o.rows;
    format.line = o.format;
    for (std::size_t k = 0; k < o.lists.size(); ++k) {
        const std::string& name = o.lists[k];
        PaddedLines lines = readList(name, env);
        if (o.tidy.any()) {
            TidiedLines tidied = tidyLines(lines, o.tidy);
            lines = std::move(tidied.lines);
            if (tidied.counts.any())
                note(tidyNote(name, tidied.counts));
        }
        if (o.adGroupList && *o.adGroupList == k + 1) {
            checkAdGroups(name, lines);
            format.adGroupColumn = columns.size();
        }
        if (lines.count() == 0)
            note("note: " + name + " holds no line and takes no part");
        else
            columns.push_back(std::move(lines));
    }
    if (o.report == Report::Check)
        return reportLimits(o, env, std::move(columns), format);
    const std::unique_ptr<const LineSource> rows = rowSource(std::move(columns), format, o.orders);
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
