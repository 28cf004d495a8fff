#include "options.h"

#include <algorithm>
#include <getopt.h>

#include <charconv>
#include <stdexcept>

#ifndef QUORLEN_VERSION
#define QUORLEN_VERSION "0"
#endif

namespace quorlen::cli {

namespace {

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

Exit usage(const std::string& message)
{
    return {2, {}, std::string(kProgram) + ": " + message + "\nTry '" + kProgram + " --help' for more information.\n"};
}

WideCount wholeNumber(const std::string& option, const std::string& text)
{
    if (auto value = WideCount::parse(text))
        return *value;
    throw UsageError("invalid value for " + option + ": '" + text + "' (a whole number is needed)");
}

// A whole number from 1 up within 64 bits, or nullopt.
std::optional<std::uint64_t> positive64(std::string_view text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0)
        return std::nullopt;
    return value;
}

Selection selectionOf(const std::optional<std::string>& part, const std::optional<std::string>& skip,
                      const std::optional<std::string>& limit)
{
    Selection s;
    if (part) {
        const std::size_t slash = part->find('/');
        const auto k = positive64(std::string_view(*part).substr(0, slash));
        const auto n = slash == std::string::npos ? std::nullopt : positive64(std::string_view(*part).substr(slash + 1));
        if (!k || !n || *k > *n)
            throw UsageError("invalid value for --part: '" + *part + "' (K/N with K from 1 to N, as in 2/8)");
        s.part = *k;
        s.parts = *n;
    }
    if (skip)
        s.skip = wholeNumber("--skip", *skip);
    if (limit)
        s.limit = wholeNumber("--limit", *limit);
    return s;
}

std::string lineEnd(const std::string& name)
{
    if (name == "crlf")
        return "\r\n";
    if (name == "lf")
        return "\n";
    throw UsageError("invalid value for --line-end: '" + name + "' (crlf or lf)");
}

} // namespace

std::string helpText()
{
    return R"(Usage: quorlen-cli [OPTION]... LIST...
Write every combination of one line from each keyword LIST, the first LIST
slowest, one combination per line, joined by single spaces.

Each LIST is a text file with one keyword or phrase per line (CR LF, CR or
LF line ends; the text ends at a NUL byte); - reads standard input. One to
five LISTs, in column order. A LIST with no line takes no part. Lines are
written byte for byte and end in CR LF, as the Quorlen window writes them.

Output:
  -o, --output=FILE      write to FILE, replacing it (default: standard output)
      --append           add to FILE instead of replacing it
      --force            write even when FILE's file system lacks the space
                         the output needs (checked before anything is opened)

Lines:
      --separator=TEXT   put TEXT between two non-empty parts (default: a space)
      --prefix=TEXT      put TEXT before every line
      --suffix=TEXT      put TEXT after every line
      --line-end=END     end lines with crlf (default) or lf

Tidying (each list as it is read, before anything is counted):
      --trim             cut spaces and tabs from both ends of every line and
                         make each run of them inside a line one space
      --lower            put every line in lower case (Unicode letters in
                         UTF-8; other bytes stay as they are)
      --unique           drop every line equal to an earlier one of its list
                         (one empty line stays)
      --tidy             all three, in that order
  -q, --quiet            print no notes on standard error (what the tidy
                         rules changed, lists that hold no line)

Selection (N, K and the counts are exact whole numbers of any size):
      --part=K/N         write part K of N equal parts of the whole output;
                         parts 1 to N together are the whole output
      --skip=N           leave out the first N lines (of the part)
      --limit=N          write at most N lines (of the part, after --skip)
      --count            print the number of lines the run would write, and exit
      --size             print the number of bytes the run would write, and exit

Running:
  -j, --jobs=N           form lines on N threads (default: one per core;
                         the output is the same for every N)
      --progress         show progress on standard error even when it is
                         not a terminal
      --no-progress      never show progress
  -h, --help             show this help and exit
      --version          show the version and exit

Ctrl+C stops a run after a whole line; every line before it is in the output,
and a message tells how to finish the job with --skip and --append.

Exit status: 0 when every line was written, 1 on a failure, 2 on a usage
error, 128 + the signal's number when stopped by a signal.

Examples:
  quorlen-cli -o phrases.txt brands.txt products.txt
  quorlen-cli --prefix='[' --suffix=']' --line-end=lf brands.txt cities.txt
  quorlen-cli --count a.txt b.txt c.txt d.txt e.txt
  quorlen-cli --tidy -o phrases.txt brands.txt products.txt
  quorlen-cli --part=3/8 -o part3.txt a.txt b.txt c.txt
  cut -f1 export.tsv | quorlen-cli - modifiers.txt | sort -u
)";
}

namespace {

enum LongOnly : int {
    kAppend = 256,
    kForce,
    kSeparator,
    kPrefix,
    kSuffix,
    kLineEnd,
    kPart,
    kSkip,
    kLimit,
    kCount,
    kSize,
    kProgress,
    kNoProgress,
    kVersion,
    kTrim,
    kLower,
    kUnique,
    kTidy,
};

constexpr option kLongOptions[] = {
    {"output", required_argument, nullptr, 'o'},
    {"append", no_argument, nullptr, kAppend},
    {"force", no_argument, nullptr, kForce},
    {"separator", required_argument, nullptr, kSeparator},
    {"prefix", required_argument, nullptr, kPrefix},
    {"suffix", required_argument, nullptr, kSuffix},
    {"line-end", required_argument, nullptr, kLineEnd},
    {"part", required_argument, nullptr, kPart},
    {"skip", required_argument, nullptr, kSkip},
    {"limit", required_argument, nullptr, kLimit},
    {"count", no_argument, nullptr, kCount},
    {"size", no_argument, nullptr, kSize},
    {"jobs", required_argument, nullptr, 'j'},
    {"progress", no_argument, nullptr, kProgress},
    {"no-progress", no_argument, nullptr, kNoProgress},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"trim", no_argument, nullptr, kTrim},
    {"lower", no_argument, nullptr, kLower},
    {"unique", no_argument, nullptr, kUnique},
    {"tidy", no_argument, nullptr, kTidy},
    {"quiet", no_argument, nullptr, 'q'},
    {nullptr, 0, nullptr, 0},
};

unsigned jobsOf(const std::string& text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0 || value > 1024)
        throw UsageError("invalid value for --jobs: '" + text + "' (1 to 1024)");
    return value;
}

} // namespace

Parsed parseOptions(std::span<const std::string> args)
{
    // getopt_long permutes its argv and keeps its place in globals: it gets
    // a copy, and optind = 0 starts every parse afresh.
    std::vector<std::string> storage{kProgram};
    storage.insert(storage.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(storage.size());
    optind = 0;
    opterr = 0;

    Options o;
    std::optional<std::string> part, skip, limit;
    bool help = false, version = false, count = false, size = false;
    try {
        for (;;) {
            const int c = ::getopt_long(argc, argv.data(), ":o:j:hq", kLongOptions, nullptr);
            if (c == -1)
                break;
            const std::string value = optarg ? optarg : "";
            switch (c) {
            case 'o': o.output = value; break;
            case 'j': o.jobs = jobsOf(value); break;
            case 'h': help = true; break;
            case kAppend: o.append = true; break;
            case kForce: o.force = true; break;
            case kSeparator: o.format.separator = value; break;
            case kPrefix: o.format.prefix = value; break;
            case kSuffix: o.format.suffix = value; break;
            case kLineEnd: o.format.lineEnd = lineEnd(value); break;
            case kPart: part = value; break;
            case kSkip: skip = value; break;
            case kLimit: limit = value; break;
            case kCount: count = true; break;
            case kSize: size = true; break;
            case kProgress: o.progress = Progress::On; break;
            case kNoProgress: o.progress = Progress::Off; break;
            case kVersion: version = true; break;
            case kTrim: o.tidy.trim = true; break;
            case kLower: o.tidy.lower = true; break;
            case kUnique: o.tidy.unique = true; break;
            case kTidy: o.tidy = TidyRules::all(); break;
            case 'q': o.quiet = true; break;
            case ':':
                throw UsageError("option '" + std::string(argv[static_cast<std::size_t>(optind - 1)])
                                 + "' needs a value");
            default:
                if (optopt != 0 && optopt < 256)
                    throw UsageError(std::string("invalid option -- '") + static_cast<char>(optopt) + "'");
                throw UsageError("unrecognized option '" + std::string(argv[static_cast<std::size_t>(optind - 1)])
                                 + "'");
            }
        }
        if (help)
            return Exit{0, helpText(), {}};
        if (version)
            return Exit{0, std::string(kProgram) + " " QUORLEN_VERSION "\n", {}};
        for (int i = optind; i < argc; ++i)
            o.lists.emplace_back(argv[static_cast<std::size_t>(i)]);
        if (o.lists.empty())
            throw UsageError("no keyword list given");
        if (o.lists.size() > 5)
            throw UsageError("at most five keyword lists, " + std::to_string(o.lists.size()) + " given");
        if (std::count(o.lists.begin(), o.lists.end(), "-") > 1)
            throw UsageError("standard input (-) can be read only once");
        if (o.append && !o.output)
            throw UsageError("--append needs --output");
        if (count && size)
            throw UsageError("--count and --size exclude each other");
        o.selection = selectionOf(part, skip, limit);
    } catch (const UsageError& e) {
        return usage(e.what());
    }
    o.report = count ? Report::Count : size ? Report::Size : Report::Lines;
    return o;
}

} // namespace quorlen::cli
