#pragma once

// A plain reference for rows: every row of a format formed by string
// concatenation, for comparing small cases.

#include "engine/rows/row_format.h"
#include "tests/engine/support/sequence_reference.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace quorlen::testing_support {

inline std::string joined(const std::vector<std::string>& parts, const std::string& separator)
{
    std::string text;
    for (const auto& p : parts) {
        if (p.empty())
            continue;
        if (!text.empty())
            text += separator;
        text += p;
    }
    return text;
}

inline std::string quoteAlways(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

inline std::string quoteWhenNeeded(const std::string& s)
{
    return s.find_first_of(",\"\r\n") == std::string::npos ? s : quoteAlways(s);
}

inline std::string title(MatchType t)
{
    return t == MatchType::Broad ? "Broad" : t == MatchType::Phrase ? "Phrase" : "Exact";
}

inline std::string statusWord(FileFormat file, KeywordStatus status)
{
    return status == KeywordStatus::Paused ? "Paused" : file == FileFormat::MicrosoftAds ? "Active" : "Enabled";
}

// What each row says, field by field, before any notation.
struct Intended {
    std::string campaign, adGroup, keyword, kind;
};

struct Reference {
    std::string header;
    Lines rows;
    std::vector<Intended> intended;
};

inline std::vector<std::vector<std::string>> combinations(const std::vector<Lines>& columns)
{
    std::vector<std::vector<std::string>> out{{}};
    for (const auto& column : columns) {
        std::vector<std::vector<std::string>> next;
        for (const auto& partial : out)
            for (const auto& line : column) {
                next.push_back(partial);
                next.back().push_back(line);
            }
        out = std::move(next);
    }
    return out;
}

// The Microsoft file's Ad Group records: every (campaign, ad group) pair
// the rows name, first seen first, campaign by campaign.
inline std::string adGroupRecords(const std::vector<Lines>& columns, const RowFormat& f)
{
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& parts : combinations(columns)) {
        const std::pair<std::string, std::string> pair{f.campaignColumn ? parts[*f.campaignColumn] : f.campaign,
                                                       f.adGroupColumn ? parts[*f.adGroupColumn] : f.adGroup};
        if (std::find(pairs.begin(), pairs.end(), pair) == pairs.end())
            pairs.push_back(pair);
    }
    std::vector<std::string> campaigns;
    for (const auto& pair : pairs)
        if (std::find(campaigns.begin(), campaigns.end(), pair.first) == campaigns.end())
            campaigns.push_back(pair.first);
    std::stable_sort(pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) {
        return std::find(campaigns.begin(), campaigns.end(), a.first) < std::find(campaigns.begin(), campaigns.end(), b.first);
    });
    std::string records;
    for (const auto& [campaign, group] : pairs)
        records += "Ad Group," + statusWord(f.file, f.status.value_or(KeywordStatus::Enabled)) + ",,,"
                   + quoteWhenNeeded(campaign) + "," + quoteWhenNeeded(group) + ",,,,,," + (f.finalUrl.empty() ? "" : ",")
                   + f.line.lineEnd;
    return records;
}

inline Reference reference(const std::vector<Lines>& columns, const RowFormat& f)
{
    Reference r;
    const std::string& end = f.line.lineEnd;
    std::vector<MatchType> types = f.matches;
    if (types.empty())
        types = {MatchType::Broad};
    const bool inGroup = !f.adGroup.empty() || f.adGroupColumn;
    const bool url = !f.finalUrl.empty();
    if (f.header && f.file == FileFormat::GoogleAds)
        r.header = std::string("Campaign,Ad group,Keyword,Criterion Type") + (f.bid.empty() ? "" : ",Max CPC")
                   + (url ? ",Final URL" : "") + (f.status ? ",Status" : "") + end;
    if (f.header && f.file == FileFormat::MicrosoftAds) {
        r.header = std::string("Type,Status,Id,Parent Id,Campaign,Ad Group,Client Id,Modified Time,Keyword,Match Type,Bid,Name")
                   + (url ? ",Final Url" : "") + end + "Format Version,,,,,,,,,,,6.0" + (url ? "," : "") + end;
        if (inGroup && f.createAdGroups)
            r.header += adGroupRecords(columns, f);
    }
    for (const auto& parts : combinations(columns)) {
        const std::string text = joined(parts, f.line.separator);
        const std::string campaign = f.campaignColumn ? parts[*f.campaignColumn] : f.campaign;
        const std::string group = f.adGroupColumn ? parts[*f.adGroupColumn] : f.adGroup;
        for (MatchType t : types) {
            std::string row;
            Intended in{campaign, group, text, title(t)};
            if (f.file == FileFormat::Lines) {
                const std::string open = t == MatchType::Phrase ? "\"" : t == MatchType::Exact ? "[" : "";
                const std::string close = t == MatchType::Phrase ? "\"" : t == MatchType::Exact ? "]" : "";
                row = f.line.prefix + (f.negative ? "-" : "") + open + text + close + f.line.suffix + end;
            } else if (f.file == FileFormat::GoogleAds) {
                in.kind = (f.negative ? (inGroup ? "Negative " : "Campaign Negative ") : "") + title(t);
                row = quoteWhenNeeded(campaign) + "," + quoteWhenNeeded(group) + "," + quoteAlways(text) + "," + in.kind
                      + (f.bid.empty() ? "" : "," + f.bid) + (url ? "," + quoteWhenNeeded(f.finalUrl) : "")
                      + (f.status ? "," + statusWord(f.file, *f.status) : "") + end;
            } else {
                in.kind = f.negative ? (inGroup ? "Ad Group Negative Keyword" : "Campaign Negative Keyword") : "Keyword";
                row = in.kind + "," + statusWord(f.file, f.status.value_or(KeywordStatus::Enabled)) + ",,,"
                      + quoteWhenNeeded(campaign) + "," + quoteWhenNeeded(group) + ",,," + quoteAlways(text) + ","
                      + title(t) + "," + f.bid + "," + (url ? "," + quoteWhenNeeded(f.finalUrl) : "") + end;
            }
            r.rows.push_back(row);
            r.intended.push_back(in);
        }
    }
    if (!r.rows.empty())
        r.rows.front() = r.header + r.rows.front();
    return r;
}

} // namespace quorlen::testing_support
