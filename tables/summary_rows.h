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
    void cell(std::size_t column, std::string_view text);
    bool summary() const { return kind_ != Kind::None; }

private:
    enum class Kind { None, Totals, Footer };
    Kind kind_ = Kind::None;
};

// Whether a table with the given shape can hold summary rows at all.
constexpr bool mayHoldSummaryRows(bool firstRowHoldsNames, std::size_t columns)
{
    return firstRowHoldsNames && columns >= 2;
}

bool isSummaryRow(const Table& table, std::size_t row);

} // namespace quorlen
