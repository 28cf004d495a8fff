#pragma once

#include "tables/table.h"

#include <cstddef>
#include <string_view>

namespace quorlen {

// Whether a row is one of the summary rows the ad platforms' report
// downloads add to their tables: no keyword, however its cells read.
//  - Google Ads: a totals row, whose first cell starts with "Total:"
//    ("Total: Account", "Total: Search terms") and whose other cells hold
//    totals: numbers, "--", a currency code, or nothing. A row with a word
//    in another cell ("Exact match", a campaign's name) is a row of the
//    table, so a search term "Total: war" stays a keyword.
//  - Microsoft Advertising: the copyright footer, one cell that starts
//    "©2026 Microsoft Corporation" (its documentation writes "@2017").
// Only a table whose first row holds names and which has two or more
// columns has such rows: a plain list never loses a line to this.
//
// Fed a row's cells in order, from column 0 (which starts a new row); after
// the last, summary() tells. Once it is false, later cells cannot make it
// true, so a reader may stop feeding the row.
class SummaryRowCheck {
public:
    // Inline, with the first byte judged here: a CSV column is read at
    // about 30 ns a row, and nearly every first cell is ruled out by it.
    void cell(std::size_t column, std::string_view text)
    {
        if (column == 0)
            kind_ = text.empty() || !mayStart(text.front()) ? Kind::None : kindOf(text);
        else if (kind_ != Kind::None)
            kind_ = next(text);
    }
    bool summary() const { return kind_ != Kind::None; }

private:
    enum class Kind { None, Totals, Footer };

    // "Total:", "©" (its first UTF-8 byte), "@", or blanks before them.
    static constexpr bool mayStart(char c) { return c == 'T' || c == '\xC2' || c == '@' || c == ' ' || c == '\t'; }
    static Kind kindOf(std::string_view firstCell);
    Kind next(std::string_view cell) const;

    Kind kind_ = Kind::None;
};

// Whether a table with the given shape can hold summary rows at all.
constexpr bool mayHoldSummaryRows(bool firstRowHoldsNames, std::size_t columns)
{
    return firstRowHoldsNames && columns >= 2;
}

bool isSummaryRow(const Table& table, std::size_t row);

} // namespace quorlen
