#pragma once

// A plain reference for rows: every row of a format formed by string
// concatenation, for comparing small cases.

#include "engine/rows/row_format.h"
#include "tests/engine/support/sequence_reference.h"

#include <string>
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

inline Reference reference(const std::vector<Lines>& columns, const RowFormat& f)
{
    Reference r;
    const std::string& end = f.line.lineEnd;
    std::vector<MatchType> types = f.matches;
    if (types.empty())
        types = {MatchType::Broad};
    const bool inGroup = !f.adGroup.empty() || f.adGroupColumn;
    if (f.header && f.file == FileFormat::GoogleAds)
        r.header = "Campaign,Ad group,Keyword,Criterion Type" + end;
    if (f.header && f.file == FileFormat::MicrosoftAds)
        r.header = "Type,Status,Id,Parent Id,Campaign,Ad Group,Client Id,Modified Time,Keyword,Match Type,Bid,Name" + end
                   + "Format Version,,,,,,,,,,,6.0" + end;
    for (const auto& parts : combinations(columns)) {
        const std::string text = joined(parts, f.line.separator);
        const std::string group = f.adGroupColumn ? parts[*f.adGroupColumn] : f.adGroup;
        for (MatchType t : types) {
            std::string row;
            Intended in{f.campaign, group, text, title(t)};
            if (f.file == FileFormat::Lines) {
                const std::string open = t == MatchType::Phrase ? "\"" : t == MatchType::Exact ? "[" : "";
                const std::string close = t == MatchType::Phrase ? "\"" : t == MatchType::Exact ? "]" : "";
                row = f.line.prefix + (f.negative ? "-" : "") + open + text + close + f.line.suffix + end;
            } else if (f.file == FileFormat::GoogleAds) {
                in.kind = (f.negative ? (inGroup ? "Negative " : "Campaign Negative ") : "") + title(t);
                row = quoteWhenNeeded(f.campaign) + "," + quoteWhenNeeded(group) + "," + quoteAlways(text) + ","
                      + in.kind + end;
            } else {
                in.kind = f.negative ? (inGroup ? "Ad Group Negative Keyword" : "Campaign Negative Keyword") : "Keyword";
                row = in.kind + ",Active,,," + quoteWhenNeeded(f.campaign) + "," + quoteWhenNeeded(group) + ",,,"
                      + quoteAlways(text) + "," + title(t) + ",," + end;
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
