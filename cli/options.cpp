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

// A whole number from 1 up, or nullopt.
std::optional<WideCount> positive(std::string_view text)
{
    const auto value = WideCount::parse(text);
    if (!value || value->isZero())
        return std::nullopt;
    return value;
}

Selection selectionOf(const std::optional<std::string>& part, const std::optional<std::string>& skip,
                      const std::optional<std::string>& limit)
{
    Selection s;
    if (part) {
        const std::size_t slash = part->find('/');
        const auto k = positive(std::string_view(*part).substr(0, slash));
        const auto n = slash == std::string::npos ? std::nullopt : positive(std::string_view(*part).substr(slash + 1));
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

std::vector<MatchType> matchTypes(const std::string& list)
{
    std::vector<MatchType> types;
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = list.find(',', at);
        const std::string name = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const auto type = matchTypeNamed(name);
        if (!type)
            throw UsageError("invalid value for --match: '" + list + "' (a comma list of broad, phrase and exact)");
        if (std::find(types.begin(), types.end(), *type) != types.end())
            throw UsageError("invalid value for --match: '" + list + "' (" + name + " is listed twice)");
        types.push_back(*type);
        if (comma == std::string::npos)
            return types;
        at = comma + 1;
    }
}

FileFormat fileFormat(const std::string& name)
{
    if (const auto file = fileFormatNamed(name))
        return *file;
    throw UsageError("invalid value for --format: '" + name + "' (lines, google-ads or microsoft-ads)");
}

// What a run of rows needs that the options alone can tell; the rest (an
// ad group list with an empty line, say) is found when the lists are read.
void checkRows(const Options& o, bool campaignGiven, bool adGroupGiven)
{
    const RowFormat& r = o.rows;
    const bool file = r.file != FileFormat::Lines;
    const std::string format = "--format=" + std::string(nameOf(r.file));
    if ((!r.matches.empty() || r.negative || file) && (!o.format.prefix.empty() || !o.format.suffix.empty()))
        throw UsageError("--prefix and --suffix go only with plain lines, not with --match, --negative or --format");
    if (!file && (campaignGiven || adGroupGiven || o.adGroupList))
        throw UsageError("--campaign, --ad-group and --ad-group-column go with --format=google-ads or microsoft-ads");
    if (!file)
        return;
    if (r.campaign.empty())
        throw UsageError(format + " needs --campaign=NAME");
    if (adGroupGiven && o.adGroupList)
        throw UsageError("--ad-group and --ad-group-column exclude each other");
    if (!r.negative && r.adGroup.empty() && !o.adGroupList)
        throw UsageError(format + " needs --ad-group=NAME or --ad-group-column=N for positive keywords");
    if (adGroupGiven && r.adGroup.empty())
        throw UsageError("--ad-group needs a name");
    if (o.adGroupList && *o.adGroupList > o.lists.size())
        throw UsageError("invalid value for --ad-group-column: '" + std::to_string(*o.adGroupList) + "' (1 to "
                         + std::to_string(o.lists.size()) + ", the LISTs given)");
    const bool broad = r.matches.empty() || std::find(r.matches.begin(), r.matches.end(), MatchType::Broad) != r.matches.end();
    if (r.file == FileFormat::MicrosoftAds && r.negative && broad)
        throw UsageError("Microsoft Advertising takes negative keywords in phrase or exact match only: "
                         "add --match=phrase, --match=exact or --match=phrase,exact");
}

ColumnOrders columnOrders(const std::string& name)
{
    if (name == "given")
        return ColumnOrders::Given;
    if (name == "all")
        return ColumnOrders::All;
    throw UsageError("invalid value for --orders: '" + name + "' (given or all)");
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
      --orders=ORDERS    given (default): the LISTs in the order given; all:
                         the whole output for every order of the LISTs, one
                         after another (1 2 3, 1 3 2, 2 1 3, ...: k LISTs
                         make k! times the rows), a file's header once

Keywords for search ads (one row per keyword and match type):
      --match=TYPES      write each keyword in these match types, a comma
                         list of broad, phrase and exact in the order wanted:
                         broad as it is, phrase as "text", exact as [text]
      --negative         write negative keywords (-text, -"text", -[text])
      --format=FORMAT    lines (default), google-ads (a CSV file for Google
                         Ads Editor) or microsoft-ads (a bulk CSV file for
                         Microsoft Advertising); the files hold the keyword
                         without notation and its match type (default broad)
                         in their own columns
      --campaign=NAME    the campaign of every row (needed by the files)
      --ad-group=NAME    the ad group of every row, or
      --ad-group-column=N  each row's ad group is its part from LIST number N
                         (positive keywords need one or the other; negatives
                         without either belong to the campaign)
      --no-header        leave out the files' header rows
  --prefix and --suffix go only with plain lines. Microsoft Advertising takes
  negative keywords in phrase and exact match only. Counts, sizes and the
  selection below are in rows; a file's header belongs to its first row.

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
      --check            print how many of the keywords the run would write
                         break the ad platforms' limits (Google Ads: over 80
                         characters, over 10 words; Microsoft Advertising:
                         over 100 characters), and exit; a keyword counts
                         once for each of its rows

Running:
  -j, --jobs=N           form lines on N threads (default: one per core;
                         the output is the same for every N)
      --progress         show progress on standard error even when it is
                         not a terminal
      --no-progress      never show progress
  -h, --help             show this help and exit
      --version          show the version and exit

Ctrl+C stops a run after a whole line; every line before it is in the output,
and a message tells how to finish the job with --skip and --append. A write
that fails (a full disk, a file-size limit) keeps every whole line written
and gives the same advice after the reason.

Exit status: 0 when every line was written, 1 on a failure, 2 on a usage
error, 128 + the signal's number when stopped by a signal.

Examples:
  quorlen-cli -o phrases.txt brands.txt products.txt
  quorlen-cli --prefix='[' --suffix=']' --line-end=lf brands.txt cities.txt
  quorlen-cli --count a.txt b.txt c.txt d.txt e.txt
  quorlen-cli --tidy -o phrases.txt brands.txt products.txt
  quorlen-cli --part=3/8 -o part3.txt a.txt b.txt c.txt
  quorlen-cli --orders=all -o every-order.txt brands.txt products.txt cities.txt
  quorlen-cli --check --match=broad,exact brands.txt products.txt cities.txt
  quorlen-cli --match=phrase,exact -o keywords.txt brands.txt products.txt
  quorlen-cli --format=google-ads --campaign='Spring sale' --ad-group-column=1 \
    --match=broad,phrase,exact -o keywords.csv brands.txt products.txt
  quorlen-cli --format=microsoft-ads --campaign='Spring sale' --negative \
    --match=phrase -o negatives.csv cheap.txt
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
    kFormat,
    kMatch,
    kNegative,
    kCampaign,
    kAdGroup,
    kAdGroupColumn,
    kNoHeader,
    kTrim,
    kLower,
    kUnique,
    kTidy,
    kOrders,
    kCheck,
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
    {"format", required_argument, nullptr, kFormat},
    {"match", required_argument, nullptr, kMatch},
    {"negative", no_argument, nullptr, kNegative},
    {"campaign", required_argument, nullptr, kCampaign},
    {"ad-group", required_argument, nullptr, kAdGroup},
    {"ad-group-column", required_argument, nullptr, kAdGroupColumn},
    {"no-header", no_argument, nullptr, kNoHeader},
    {"orders", required_argument, nullptr, kOrders},
    {"check", no_argument, nullptr, kCheck},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"trim", no_argument, nullptr, kTrim},
    {"lower", no_argument, nullptr, kLower},
    {"unique", no_argument, nullptr, kUnique},
    {"tidy", no_argument, nullptr, kTidy},
    {"quiet", no_argument, nullptr, 'q'},
    {nullptr, 0, nullptr, 0},
};

// getopt_long's own messages, formed here (opterr is off) so that they go to
// the run's standard error. A long option names itself in full or by a
// prefix of one name only; kLongOptions stays the one list of names.
std::string longOptionError(std::string_view arg)
{
    const std::string_view written = arg.substr(2);
    const std::string_view name = written.substr(0, written.find('='));
    std::vector<const option*> matches;
    for (const option* o = kLongOptions; o->name != nullptr; ++o) {
        if (o->name == name) {
            matches = {o};
            break;
        }
        if (std::string_view(o->name).starts_with(name))
            matches.push_back(o);
    }
    if (matches.empty())
        return "unrecognized option '" + std::string(arg) + "'";
    if (matches.size() > 1) {
        std::string message = "option '" + std::string(arg) + "' is ambiguous; possibilities:";
        for (const option* o : matches)
            message += std::string(" '--") + o->name + "'";
        return message;
    }
    const std::string full = std::string("--") + matches[0]->name;
    if (matches[0]->has_arg == no_argument)
        return "option '" + full + "' doesn't allow an argument";
    return "option '" + full + "' requires an argument";
}

// What getopt_long stopped at ('?' or ':'). A long option's error leaves
// it at `last` (argv[optind - 1]) with optopt 0 or the option's value; a
// short option is named by optopt alone, since it may sit inside a cluster
// such as -hx.
std::string optionError(int result, int shortOption, std::string_view last)
{
    const bool longValue = shortOption == 0 || std::any_of(std::begin(kLongOptions), std::end(kLongOptions),
                                                           [&](const option& o) { return o.val == shortOption; });
    if (last.starts_with("--") && longValue)
        return longOptionError(last);
    const std::string letter(1, static_cast<char>(shortOption));
    if (result == ':')
        return "option requires an argument -- '" + letter + "'";
    return "invalid option -- '" + letter + "'";
}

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
    bool help = false, version = false, count = false, size = false, check = false;
    bool campaignGiven = false, adGroupGiven = false;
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
            case kFormat: o.rows.file = fileFormat(value); break;
            case kMatch: o.rows.matches = matchTypes(value); break;
            case kNegative: o.rows.negative = true; break;
            case kCampaign: o.rows.campaign = value; campaignGiven = true; break;
            case kAdGroup: o.rows.adGroup = value; adGroupGiven = true; break;
            case kAdGroupColumn:
                if (const auto n = positive(value); n && *n <= WideCount(5))
                    o.adGroupList = static_cast<std::size_t>(n->low64());
                else
                    throw UsageError("invalid value for --ad-group-column: '" + value + "' (a LIST's number, from 1)");
                break;
            case kNoHeader: o.rows.header = false; break;
            case kTrim: o.tidy.trim = true; break;
            case kLower: o.tidy.lower = true; break;
            case kUnique: o.tidy.unique = true; break;
            case kTidy: o.tidy = TidyRules::all(); break;
            case 'q': o.quiet = true; break;
            case kOrders: o.orders = columnOrders(value); break;
            case kCheck: check = true; break;
            default:
                throw UsageError(optionError(c, optopt, argv[static_cast<std::size_t>(optind - 1)]));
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
        if (check && (count || size))
            throw UsageError("--check excludes --count and --size");
        o.selection = selectionOf(part, skip, limit);
        checkRows(o, campaignGiven, adGroupGiven);
    } catch (const UsageError& e) {
        return usage(e.what());
    }
    o.report = count ? Report::Count : size ? Report::Size : check ? Report::Check : Report::Lines;
    return o;
}

} // namespace quorlen::cli
