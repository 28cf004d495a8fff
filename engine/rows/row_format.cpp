#include "engine/rows/row_format.h"

#include "engine/rows/row_values.h"

#include <algorithm>
#include <array>

namespace quorlen {

namespace {

struct Named {
    std::string_view name;
    MatchType type;
};
constexpr std::array<Named, 3> kMatchTypes{{{"broad", MatchType::Broad}, {"phrase", MatchType::Phrase}, {"exact", MatchType::Exact}}};

struct NamedFile {
    std::string_view name;
    FileFormat file;
};
constexpr std::array<NamedFile, 3> kFiles{
    {{"lines", FileFormat::Lines}, {"google-ads", FileFormat::GoogleAds}, {"microsoft-ads", FileFormat::MicrosoftAds}}};

// The platforms' spelling of a match type in their files.
std::string_view titleOf(MatchType type)
{
    switch (type) {
    case MatchType::Broad: return "Broad";
    case MatchType::Phrase: return "Phrase";
    case MatchType::Exact: return "Exact";
    }
    return {};
}

std::string_view platformOf(FileFormat file)
{
    return file == FileFormat::GoogleAds ? "the Google Ads file" : "the Microsoft Advertising file";
}

std::vector<MatchType> matchesOf(const RowFormat& f)
{
    return f.matches.empty() ? std::vector<MatchType>{MatchType::Broad} : f.matches;
}

// The first match type listed a second time, if any.
std::optional<MatchType> repeatedMatch(const RowFormat& f)
{
    for (auto t = f.matches.begin(); t != f.matches.end(); ++t)
        if (std::find(f.matches.begin(), t, *t) != t)
            return *t;
    return std::nullopt;
}

bool inAdGroup(const RowFormat& f)
{
    return !f.adGroup.empty() || f.adGroupColumn.has_value();
}

bool hasCampaign(const RowFormat& f)
{
    return !f.campaign.empty() || f.campaignColumn.has_value();
}

bool hasValues(const RowFormat& f)
{
    return !f.bid.empty() || !f.finalUrl.empty() || f.status.has_value();
}

bool writesBroad(const RowFormat& f)
{
    const std::vector<MatchType> matches = matchesOf(f);
    return std::find(matches.begin(), matches.end(), MatchType::Broad) != matches.end();
}

// Lines in the search box's notation: broad text, "phrase", [exact], and
// a leading minus for a negative keyword.
RowPieces linePieces(const RowFormat& f)
{
    RowPieces p;
    const std::string minus = f.negative ? "-" : "";
    for (const MatchType t : matchesOf(f)) {
        const std::string_view open = t == MatchType::Phrase ? "\"" : t == MatchType::Exact ? "[" : "";
        const std::string_view close = t == MatchType::Phrase ? "\"" : t == MatchType::Exact ? "]" : "";
        p.types.push_back({minus + std::string(open), {}, {}, std::string(close) + f.line.lineEnd});
    }
    return p;
}

// A name given once, as a CSV field; nothing when a column names each row's.
std::string fixedName(const std::string& name, const std::optional<std::size_t>& column)
{
    return column ? std::string() : csvField(name);
}

// Google Ads Editor's CSV: Campaign, Ad group, Keyword, Criterion Type, and
// Max CPC, Final URL and Status when given; a negative names its level in
// the criterion type.
RowPieces googlePieces(const RowFormat& f)
{
    RowPieces p;
    p.csv = true;
    std::string columns = "Campaign,Ad group,Keyword,Criterion Type";
    std::string values;
    if (!f.bid.empty()) {
        columns += ",Max CPC";
        values += "," + f.bid;
    }
    if (!f.finalUrl.empty()) {
        columns += ",Final URL";
        values += "," + csvField(f.finalUrl);
    }
    if (f.status) {
        columns += ",Status";
        values += "," + std::string(statusWord(f.file, *f.status));
    }
    p.header = columns + f.line.lineEnd;
    const std::string kind = !f.negative ? "" : inAdGroup(f) ? "Negative " : "Campaign Negative ";
    for (const MatchType t : matchesOf(f)) {
        p.types.push_back({fixedName(f.campaign, f.campaignColumn), "," + fixedName(f.adGroup, f.adGroupColumn), ",\"",
                           "\"," + csvField(kind + std::string(titleOf(t))) + values + f.line.lineEnd});
    }
    return p;
}

// Microsoft Advertising's bulk file: every record under one header, the
// Format Version record first. The record type names the level of a
// negative, which is phrase or exact. Final Url is a column only when given.
constexpr std::string_view kMicrosoftColumns =
    "Type,Status,Id,Parent Id,Campaign,Ad Group,Client Id,Modified Time,Keyword,Match Type,Bid,Name";

std::string microsoftStatus(const RowFormat& f)
{
    return std::string(statusWord(FileFormat::MicrosoftAds, f.status.value_or(KeywordStatus::Enabled)));
}

RowPieces microsoftPieces(const RowFormat& f)
{
    RowPieces p;
    p.csv = true;
    const bool url = !f.finalUrl.empty();
    p.header = std::string(kMicrosoftColumns) + (url ? ",Final Url" : "") + f.line.lineEnd + "Format Version,,,,,,,,,,,6.0"
               + (url ? "," : "") + f.line.lineEnd;
    const std::string type = !f.negative ? "Keyword" : inAdGroup(f) ? "Ad Group Negative Keyword" : "Campaign Negative Keyword";
    for (const MatchType t : matchesOf(f)) {
        p.types.push_back({type + "," + microsoftStatus(f) + ",,," + fixedName(f.campaign, f.campaignColumn),
                           "," + fixedName(f.adGroup, f.adGroupColumn), ",,,\"",
                           "\"," + std::string(titleOf(t)) + "," + f.bid + "," + (url ? "," + csvField(f.finalUrl) : "")
                               + f.line.lineEnd});
    }
    return p;
}

} // namespace

bool writesBareLines(const RowFormat& format)
{
    return format.file == FileFormat::Lines && format.matches.empty() && !format.negative;
}

std::optional<FormatProblem> formatProblem(const RowFormat& format)
{
    const bool lines = format.file == FileFormat::Lines;
    const bool framed = !format.line.prefix.empty() || !format.line.suffix.empty();
    if (framed && !writesBareLines(format))
        return lines ? FormatProblem::PrefixWithMatchTypes : FormatProblem::PrefixInAFile;
    if (lines && (inAdGroup(format) || hasCampaign(format)))
        return FormatProblem::CampaignInLines;
    if (lines && hasValues(format))
        return FormatProblem::ValuesInLines;
    if (!lines && !hasCampaign(format))
        return FormatProblem::NoCampaign;
    if (!format.campaign.empty() && format.campaignColumn)
        return FormatProblem::CampaignNameAndColumn;
    if (!format.adGroup.empty() && format.adGroupColumn)
        return FormatProblem::AdGroupNameAndColumn;
    if (!lines && !format.negative && !inAdGroup(format))
        return FormatProblem::NoAdGroup;
    if ((format.campaignNamesOnly && !format.campaignColumn) || (format.adGroupNamesOnly && !format.adGroupColumn))
        return FormatProblem::NamesOnlyWithoutColumn;
    // Both platforms refuse a bid on a negative keyword; a landing page or a
    // pause means nothing for one.
    if (format.negative && hasValues(format))
        return FormatProblem::ValuesOnNegatives;
    if (!format.bid.empty() && bidProblem(format.bid))
        return FormatProblem::BidRefused;
    if (!format.finalUrl.empty() && finalUrlProblem(format.finalUrl))
        return FormatProblem::FinalUrlRefused;
    if (repeatedMatch(format))
        return FormatProblem::MatchTypeTwice;
    if (format.file == FileFormat::MicrosoftAds && format.negative && writesBroad(format))
        return FormatProblem::BroadNegativeInMicrosoft;
    return std::nullopt;
}

std::string formatProblemText(FormatProblem problem, const RowFormat& format)
{
    const std::string platform(platformOf(format.file));
    switch (problem) {
    case FormatProblem::PrefixWithMatchTypes: return "a prefix or a suffix goes only with plain lines, not with match types";
    case FormatProblem::PrefixInAFile: return platform + " takes no prefix or suffix";
    case FormatProblem::CampaignInLines:
        return "campaigns and ad groups belong to the Google Ads and Microsoft Advertising files";
    case FormatProblem::ValuesInLines:
        return "bids, final URLs and statuses belong to the Google Ads and Microsoft Advertising files";
    case FormatProblem::NoCampaign: return platform + " needs a campaign";
    case FormatProblem::CampaignNameAndColumn: return "a campaign name and a campaign column exclude each other";
    case FormatProblem::AdGroupNameAndColumn: return "an ad group name and an ad group column exclude each other";
    case FormatProblem::NoAdGroup: return platform + " needs an ad group for positive keywords";
    case FormatProblem::NamesOnlyWithoutColumn: return "names only go with a column that names the campaigns or ad groups";
    case FormatProblem::ValuesOnNegatives: return "negative keywords take no bid, final URL or status";
    case FormatProblem::BidRefused: return bidProblem(format.bid).value_or("the bid is refused");
    case FormatProblem::FinalUrlRefused: return finalUrlProblem(format.finalUrl).value_or("the final URL is refused");
    case FormatProblem::MatchTypeTwice:
        return "the match type " + std::string(nameOf(repeatedMatch(format).value_or(MatchType::Broad))) + " is listed twice";
    case FormatProblem::BroadNegativeInMicrosoft:
        return "Microsoft Advertising takes negative keywords in phrase or exact match only, not broad";
    }
    return "unknown format problem";
}

bool onlyNames(const RowFormat& format, std::size_t column)
{
    return (format.campaignNamesOnly && format.campaignColumn == column)
           || (format.adGroupNamesOnly && format.adGroupColumn == column);
}

std::uint32_t namingOnlyPositions(const RowFormat& format)
{
    std::uint32_t positions = 0;
    if (format.campaignNamesOnly && format.campaignColumn && *format.campaignColumn < 32)
        positions |= std::uint32_t{1} << *format.campaignColumn;
    if (format.adGroupNamesOnly && format.adGroupColumn && *format.adGroupColumn < 32)
        positions |= std::uint32_t{1} << *format.adGroupColumn;
    return positions;
}

std::vector<PaddedLines> keywordParts(const std::vector<PaddedLines>& columns, const RowFormat& format)
{
    return keywordParts(columns, namingOnlyPositions(format));
}

std::vector<PaddedLines> keywordParts(const std::vector<PaddedLines>& columns, std::uint32_t namingOnly)
{
    std::vector<PaddedLines> parts;
    parts.reserve(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (c >= 32 || ((namingOnly >> c) & 1U) == 0) {
            parts.push_back(columns[c]);
            continue;
        }
        PaddedLines empty;
        for (std::int32_t i = 0; i < columns[c].count(); ++i)
            empty.append("");
        parts.push_back(std::move(empty));
    }
    return parts;
}

RowPieces rowPieces(const RowFormat& format)
{
    if (const auto problem = formatProblem(format))
        throw FormatError(formatProblemText(*problem, format));
    switch (format.file) {
    case FileFormat::Lines: return linePieces(format);
    case FileFormat::GoogleAds: return googlePieces(format);
    case FileFormat::MicrosoftAds: return microsoftPieces(format);
    }
    throw FormatError("unknown file format");
}

std::string microsoftAdGroupRecord(const RowFormat& format, std::string_view campaign, std::string_view adGroup)
{
    // Type, Status, Id and Parent Id (empty: a new ad group under the campaign
    // named), Campaign, Ad Group, then the keyword columns left empty.
    return "Ad Group," + microsoftStatus(format) + ",,," + csvField(campaign) + "," + csvField(adGroup) + ",,,,,,"
           + (format.finalUrl.empty() ? "" : ",") + format.line.lineEnd;
}

std::string csvField(std::string_view text)
{
    if (text.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(text);
    return "\"" + csvQuotedText(text) + "\"";
}

std::string csvQuotedText(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    for (const char c : text) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out;
}

std::string_view nameOf(MatchType type)
{
    for (const auto& n : kMatchTypes)
        if (n.type == type)
            return n.name;
    return {};
}

std::string_view nameOf(FileFormat file)
{
    for (const auto& n : kFiles)
        if (n.file == file)
            return n.name;
    return {};
}

std::optional<MatchType> matchTypeNamed(std::string_view name)
{
    for (const auto& n : kMatchTypes)
        if (n.name == name)
            return n.type;
    return std::nullopt;
}

std::optional<FileFormat> fileFormatNamed(std::string_view name)
{
    for (const auto& n : kFiles)
        if (n.name == name)
            return n.file;
    return std::nullopt;
}

} // namespace quorlen
