#include "options.h"

#include "engine/core/mixed_radix.h"
#include "help_text.h"
#include "option_errors.h"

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

constexpr const char* kFileOptionsOnly =
    "--campaign, --ad-group and --ad-group-column go with --format=google-ads or microsoft-ads";

// The format as the options give it. The ad group list's column among the
// lists that take part is known only once they are read; here it only
// counts that there is one.
RowFormat formatOf(const Options& o)
{
    RowFormat format = o.rows;
    format.line = o.format;
    if (o.adGroupList)
        format.adGroupColumn = *o.adGroupList - 1;
    return format;
}

// A format the engine refuses, in the words of the options.
std::string usageText(FormatProblem problem, const RowFormat& format)
{
    const std::string option = "--format=" + std::string(nameOf(format.file));
    switch (problem) {
    case FormatProblem::PrefixWithMatchTypes:
    case FormatProblem::PrefixInAFile:
        return "--prefix and --suffix go only with plain lines, not with --match, --negative or --format";
    case FormatProblem::CampaignInLines: return kFileOptionsOnly;
    case FormatProblem::NoCampaign: return option + " needs --campaign=NAME";
    case FormatProblem::AdGroupNameAndColumn: return "--ad-group and --ad-group-column exclude each other";
    case FormatProblem::NoAdGroup: return option + " needs --ad-group=NAME or --ad-group-column=N for positive keywords";
    case FormatProblem::BroadNegativeInMicrosoft:
        return "Microsoft Advertising takes negative keywords in phrase or exact match only: "
               "add --match=phrase, --match=exact or --match=phrase,exact";
    case FormatProblem::MatchTypeTwice: break; // matchTypes refuses it, naming the list as written
    }
    return formatProblemText(problem, format);
}

// What a run of rows needs that the options alone can tell; the rest (an
// ad group list with an empty line, say) is found when the lists are read.
// The format's rules are the engine's, told here in the options' words;
// the rules below it are about the options themselves (one given with an
// empty value, a list number beyond the LISTs given). Those are told before
// a Microsoft broad negative, which comes last.
void checkRows(const Options& o, bool campaignGiven, bool adGroupGiven)
{
    const RowFormat format = formatOf(o);
    const auto problem = formatProblem(format);
    if (problem && problem != FormatProblem::BroadNegativeInMicrosoft)
        throw UsageError(usageText(*problem, format));
    if (format.file == FileFormat::Lines && (campaignGiven || adGroupGiven))
        throw UsageError(kFileOptionsOnly);
    if (adGroupGiven && o.adGroupList)
        throw UsageError(usageText(FormatProblem::AdGroupNameAndColumn, format));
    if (adGroupGiven && format.adGroup.empty())
        throw UsageError("--ad-group needs a name");
    if (o.adGroupList && *o.adGroupList > o.lists.size())
        throw UsageError("invalid value for --ad-group-column: '" + std::to_string(*o.adGroupList) + "' (1 to "
                         + std::to_string(o.lists.size()) + ", the LISTs given)");
    if (problem)
        throw UsageError(usageText(*problem, format));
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
    kColumn,
    kSheet,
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
    {"column", required_argument, nullptr, kColumn},
    {"sheet", required_argument, nullptr, kSheet},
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

Exit usageError(const std::string& message)
{
    return {2, {}, std::string(kProgram) + ": " + message + "\nTry '" + kProgram + " --help' for more information.\n"};
}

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
    TableOptions tables;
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
                if (const auto n = positive(value); n && *n <= WideCount(kMaxColumns))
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
            case kColumn: tables.addColumn(value); break;
            case kSheet: tables.addSheet(value); break;
            default:
                throw UsageError(optionError(kLongOptions, c, optopt, argv[static_cast<std::size_t>(optind - 1)]));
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
        if (o.lists.size() > kMaxColumns)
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
        o.tables = tables.resolve(o.lists);
    } catch (const UsageError& e) {
        return usageError(e.what());
    } catch (const TableOptionError& e) {
        return usageError(e.what());
    }
    o.report = count ? Report::Count : size ? Report::Size : check ? Report::Check : Report::Lines;
    return o;
}

} // namespace quorlen::cli
