#include "options.h"

#include "encoding_options.h"
#include "engine/core/mixed_radix.h"
#include "help_text.h"
#include "option_errors.h"
#include "option_values.h"
#include "row_options.h"

#include <algorithm>
#include <getopt.h>

#ifndef QUORLEN_VERSION
#define QUORLEN_VERSION "0"
#endif

namespace quorlen::cli {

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
    kCampaignColumn,
    kNameOnly,
    kBid,
    kFinalUrl,
    kStatus,
    kNoAdGroupRecords,
    kSplit,
    kNoHeader,
    kTrim,
    kLower,
    kUnique,
    kTidy,
    kStripNotation,
    kOrders,
    kCheck,
    kColumn,
    kSheet,
    kEncoding,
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
    {"campaign-column", required_argument, nullptr, kCampaignColumn},
    {"name-only", no_argument, nullptr, kNameOnly},
    {"bid", required_argument, nullptr, kBid},
    {"final-url", required_argument, nullptr, kFinalUrl},
    {"status", required_argument, nullptr, kStatus},
    {"no-ad-group-records", no_argument, nullptr, kNoAdGroupRecords},
    {"split", required_argument, nullptr, kSplit},
    {"no-header", no_argument, nullptr, kNoHeader},
    {"orders", required_argument, nullptr, kOrders},
    {"check", no_argument, nullptr, kCheck},
    {"column", required_argument, nullptr, kColumn},
    {"sheet", required_argument, nullptr, kSheet},
    {"encoding", required_argument, nullptr, kEncoding},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {"trim", no_argument, nullptr, kTrim},
    {"lower", no_argument, nullptr, kLower},
    {"unique", optional_argument, nullptr, kUnique},
    {"tidy", no_argument, nullptr, kTidy},
    {"strip-notation", no_argument, nullptr, kStripNotation},
    {"quiet", no_argument, nullptr, 'q'},
    {nullptr, 0, nullptr, 0},
};

} // namespace

Exit usageExit(const std::string& message)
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
    RowOptionsGiven given;
    TableOptions tables;
    EncodingOptions encodings;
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
            case kCampaign: o.rows.campaign = value; given.campaign = true; break;
            case kAdGroup: o.rows.adGroup = value; given.adGroup = true; break;
            case kCampaignColumn: o.campaignList = listNumber("--campaign-column", value); break;
            case kAdGroupColumn: o.adGroupList = listNumber("--ad-group-column", value); break;
            case kNameOnly: o.namesOnly = true; break;
            case kBid: o.rows.bid = value; given.bid = true; break;
            case kFinalUrl: o.rows.finalUrl = value; given.finalUrl = true; break;
            case kStatus: o.rows.status = keywordStatus(value); break;
            case kNoAdGroupRecords: o.rows.createAdGroups = false; break;
            case kSplit: o.splitRows = rowsPerFile(value); break;
            case kNoHeader: o.rows.header = false; break;
            case kTrim: o.tidy.trim = true; break;
            case kLower: o.tidy.lower = true; break;
            case kUnique: uniqueRule(o.tidy, optarg ? std::optional<std::string>(value) : std::nullopt); break;
            case kTidy: o.tidy |= TidyRules::all(); break;
            case kStripNotation: o.tidy.notation = true; break;
            case 'q': o.quiet = true; break;
            case kOrders: o.orders = columnOrders(value); break;
            case kCheck: check = true; break;
            case kColumn: tables.addColumn(value); break;
            case kSheet: tables.addSheet(value); break;
            case kEncoding: encodings.add(value); break;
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
        if (o.splitRows && !o.output)
            throw UsageError("--split needs --output=FILE, the name the files are numbered after");
        if (count && size)
            throw UsageError("--count and --size exclude each other");
        if (check && (count || size))
            throw UsageError("--check excludes --count and --size");
        o.selection = selectionOf(part, skip, limit);
        checkRows(o, given);
        o.tables = tables.resolve(o.lists);
        o.encodings = encodings.resolve(o.lists);
    } catch (const UsageError& e) {
        return usageExit(e.what());
    } catch (const TableOptionError& e) {
        return usageExit(e.what());
    }
    o.report = count ? Report::Count : size ? Report::Size : check ? Report::Check : Report::Lines;
    return o;
}

} // namespace quorlen::cli
