#include "engine/limits/same_keyword_lines.h"

#include "engine/limits/row_limits.h"
#include "engine/lists/tidy_lower.h"
#include "engine/lists/tidy_rules.h"
#include "engine/lists/tidy_trim.h"
#include "engine/rows/row_source.h"

#include <algorithm>

namespace quorlen {

namespace {

std::string trimmed(std::string_view line)
{
    std::string out;
    return appendTrimmed(out, line) ? out : std::string(line);
}

std::string lowered(std::string_view line)
{
    std::string out;
    return appendLowered(out, line) ? out : std::string(line);
}

// Most lines hold an ASCII letter or digit and are found without a copy.
bool blankOnly(std::string_view line)
{
    for (const char c : line)
        if (c != ' ' && c != '\t' && static_cast<unsigned char>(c) < 0x80)
            return false;
    return trimmed(line).empty();
}

// The columns without the lines keep() refuses; a column left with none
// keeps what it had, so the run keeps its columns.
std::vector<PaddedLines> kept(const std::vector<PaddedLines>& columns, auto keep)
{
    std::vector<PaddedLines> out;
    for (std::size_t j = 0; j < columns.size(); ++j) {
        PaddedLines lines;
        for (std::int32_t i = 0; i < columns[j].count(); ++i)
            if (keep(j, i))
                lines.append(columns[j].line(i));
        out.push_back(lines.count() != 0 ? std::move(lines) : columns[j]);
    }
    return out;
}

WideCount rowsOf(std::vector<PaddedLines> columns, const RowFormat& format, ColumnOrders orders)
{
    return makeRowSource(std::move(columns), format, orders)->lineCount();
}

} // namespace

ListFindings listFindings(const PaddedLines& lines)
{
    ListFindings findings;
    const TidiedLines tidied = tidyLines(lines, TidyRules{.platformUnique = true});
    for (std::size_t k = 0; k < tidied.dropped.size(); ++k)
        if (!blankOnly(lines.line(tidied.dropped[k])))
            findings.repeats.push_back({tidied.repeats[k], tidied.dropped[k]});
    for (std::int32_t i = 0; i < lines.count(); ++i)
        findings.emptyLines += blankOnly(lines.line(i)) ? 1 : 0;
    return findings;
}

std::string howTheyDiffer(std::string_view first, std::string_view repeat)
{
    if (first == repeat)
        return "are the same";
    const std::string a = trimmed(first);
    const std::string b = trimmed(repeat);
    if (a == b)
        return "differ only in blanks";
    const bool cased = lowered(first) == lowered(repeat);
    if (cased || lowered(a) == lowered(b))
        return cased ? "differ only in case" : "differ only in case and blanks";
    return "differ only in how accents are written";
}

WideCount repeatedRows(const std::vector<PaddedLines>& columns, const RowFormat& format, ColumnOrders orders,
                       const std::optional<WideCount>& allRows)
{
    std::vector<std::vector<std::int32_t>> repeats;
    bool any = false;
    for (const PaddedLines& lines : columns) {
        const TidiedLines tidied = tidyLines(lines, TidyRules{.platformUnique = true});
        repeats.push_back(tidied.dropped);
        any = any || !tidied.dropped.empty();
    }
    if (!any)
        return 0;
    const WideCount all = allRows ? *allRows : rowsOf(columns, format, orders);
    return all - rowsOf(kept(columns,
                             [&](std::size_t j, std::int32_t i) {
                                 return !std::binary_search(repeats[j].begin(), repeats[j].end(), i);
                             }),
                        format, orders);
}

WideCount keywordsWithoutPart(const std::vector<PaddedLines>& columns, const RowFormat& format, ColumnOrders orders,
                              std::size_t column, const std::optional<WideCount>& allRows)
{
    const WideCount all = allRows ? *allRows : rowsOf(columns, format, orders);
    bool onlyEmpty = true;
    for (std::int32_t i = 0; i < columns[column].count() && onlyEmpty; ++i)
        onlyEmpty = blankOnly(columns[column].line(i));
    const WideCount rows =
        onlyEmpty ? all
                  : all - rowsOf(kept(columns,
                                      [&](std::size_t j, std::int32_t i) {
                                          return j != column || !blankOnly(columns[j].line(i));
                                      }),
                                 format, orders);
    return rows.divMod(rowsPerCombination(format)).quotient;
}

} // namespace quorlen
