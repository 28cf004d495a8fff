#include "cli_run.h"

#include "combination_sequence.h"
#include "keyword_lines.h"
#include "options.h"
#include "progress_line.h"
#include "sequence_writer.h"
#include "write_fully.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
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

std::string readAll(int fd, const std::string& name)
{
    // A regular file is read into one buffer of its size; anything else
    // (standard input, a pipe) in growing steps.
    struct stat st {};
    std::size_t step = std::size_t{64} << 10;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        step = static_cast<std::size_t>(st.st_size) + 1;
    std::string bytes;
    for (;;) {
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
        bytes = readAll(env.in, "-");
    } else {
        const Descriptor file(::open(name.c_str(), O_RDONLY | O_CLOEXEC));
        if (file.get() < 0)
            throw Failure("Cannot open file " + name + ": " + reason(errno));
        bytes = readAll(file.get(), name);
    }
    try {
        return keywordLines(bytes);
    } catch (const std::length_error&) {
        throw Failure("Cannot open file " + name + ": more than 2147483647 lines");
    }
}

// The lines the selection picks out of a sequence of `total` lines.
LineRange selectedRange(const Selection& s, const WideCount& total)
{
    const WideCount partFirst = (WideCount(s.part - 1) * total).divMod(s.parts).quotient;
    const WideCount partEnd = (WideCount(s.part) * total).divMod(s.parts).quotient;
    const WideCount first = min(partFirst + s.skip, partEnd);
    WideCount count = partEnd - first;
    if (s.limit)
        count = min(count, *s.limit);
    return {first, count};
}

std::string outputName(const Options& o)
{
    return o.output ? *o.output : std::string("standard output");
}

// Refuses a run whose output cannot fit where it goes: the free space of the
// file system, plus what the file being replaced holds now. Before the
// output file is opened, so a refused run changes nothing.
void checkSpace(const Options& o, const Environment& env, const WideCount& need)
{
    if (o.force || !env.freeBytes)
        return;
    std::optional<std::uint64_t> free;
    std::uint64_t replaced = 0;
    if (o.output) {
        struct stat st {};
        const bool exists = ::stat(o.output->c_str(), &st) == 0;
        if (exists && !S_ISREG(st.st_mode))
            return; // a device or a pipe: no size to hold against
        if (exists && !o.append)
            replaced = static_cast<std::uint64_t>(st.st_blocks) * 512;
        std::string folder = *o.output;
        const std::size_t slash = folder.rfind('/');
        folder = slash == std::string::npos ? "." : slash == 0 ? "/" : folder.substr(0, slash);
        const Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() < 0)
            return; // creating the file will tell what is wrong
        free = env.freeBytes(dir.get());
    } else {
        struct stat st {};
        if (::fstat(env.out, &st) != 0 || !S_ISREG(st.st_mode))
            return;
        free = env.freeBytes(env.out);
    }
    if (!free)
        return;
    const WideCount available = WideCount(*free) + WideCount(replaced);
    if (need <= available)
        return;
    throw Failure("not enough space for " + outputName(o) + ": the output needs " + groupedDigits(need)
                  + " bytes, its file system has " + groupedDigits(available)
                  + " free; write a smaller selection with --limit or --part, or use --force to write anyway");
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

int runLines(const Options& o, const Environment& env, const CombinationSequence& sequence, const LineRange& range)
{
    checkSpace(o, env, sequence.bytesOf(range));
    std::optional<Descriptor> file;
    int fd = env.out;
    if (o.output) {
        const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (o.append ? O_APPEND : O_TRUNC);
        file.emplace(::open(o.output->c_str(), flags, 0666));
        if (file->get() < 0)
            throw Failure("Cannot create file " + *o.output + ": " + reason(errno));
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

int run(const Options& o, const Environment& env)
{
    std::vector<PaddedLines> columns;
    for (const auto& name : o.lists) {
        PaddedLines lines = readList(name, env);
        if (lines.count() == 0)
            tell(env, "note: " + name + " holds no line and takes no part");
        else
            columns.push_back(std::move(lines));
    }
    const CombinationSequence sequence(columns, o.format);
    columns.clear();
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
