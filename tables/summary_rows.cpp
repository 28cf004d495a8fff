#include "tables/summary_rows.h"

#include <algorithm>

namespace quorlen {
namespace {

bool isAsciiDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::string_view trimmedSpaces(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// A cell of a totals row: a figure ("1,204", "3.10%", "$9,632.00"), a
// dash for what has no total ("--"), a currency code, or nothing.
bool holdsATotal(std::string_view cell)
{
    cell = trimmedSpaces(cell);
    if (cell.empty() || std::all_of(cell.begin(), cell.end(), [](char c) { return c == '-'; }))
        return true;
    if (std::any_of(cell.begin(), cell.end(), isAsciiDigit))
        return true;
    return cell.size() == 3 && std::all_of(cell.begin(), cell.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// "©2026 Microsoft Corporation. All rights reserved." The year's digits
// are not checked by count: a footer of the year 10000 is still one.
bool isCopyrightFooter(std::string_view cell)
{
    cell = trimmedSpaces(cell);
    if (cell.starts_with("\xC2\xA9"))
        cell.remove_prefix(2);
    else if (cell.starts_with('@'))
        cell.remove_prefix(1);
    else
        return false;
    cell = trimmedSpaces(cell);
    const std::size_t digits = static_cast<std::size_t>(
        std::find_if_not(cell.begin(), cell.end(), isAsciiDigit) - cell.begin());
    if (digits == 0)
        return false;
    return trimmedSpaces(cell.substr(digits)).starts_with("Microsoft Corporation");
}

} // namespace

SummaryRowCheck::Kind SummaryRowCheck::kindOf(std::string_view firstCell)
{
    return firstCell.starts_with("Total:") ? Kind::Totals : isCopyrightFooter(firstCell) ? Kind::Footer : Kind::None;
}

SummaryRowCheck::Kind SummaryRowCheck::next(std::string_view cell) const
{
    if (kind_ == Kind::Totals)
        return holdsATotal(cell) ? kind_ : Kind::None;
    return cell.empty() ? kind_ : Kind::None;
}

bool isSummaryRow(const Table& table, std::size_t row)
{
    SummaryRowCheck check;
    for (std::size_t c = 0; c < table.cellCount(row); ++c) {
        check.cell(c, table.cell(row, c));
        if (!check.summary())
            return false;
    }
    return table.cellCount(row) > 0 && check.summary();
}

} // namespace quorlen
