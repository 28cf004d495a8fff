#pragma once

// A plain reference for every column order: each order's rows formed by the
// row reference, one after another, less the structural repeats: a
// combination (one line of each list as given) whose non-empty parts an
// earlier order put in the same relative order is the same keyword, and
// only its first appearance stays.

#include "engine/rows/row_format.h"
#include "tests/engine/support/row_reference.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorlen::testing_support {

// The orders of k lists in writing order: each the lists' positions.
inline std::vector<std::vector<std::size_t>> everyOrder(std::size_t k)
{
    std::vector<std::size_t> order(k);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<std::vector<std::size_t>> orders;
    do {
        orders.push_back(order);
    } while (std::next_permutation(order.begin(), order.end()));
    return orders;
}

inline std::vector<Lines> inOrder(const std::vector<Lines>& columns, const std::vector<std::size_t>& order)
{
    std::vector<Lines> ordered;
    for (std::size_t given : order)
        ordered.push_back(columns[given]);
    return ordered;
}

// The next combination of the lists in `order`, the last list fastest, as
// each list's line in `digits`; false after the last.
inline bool nextCombination(std::vector<std::size_t>& digits, const std::vector<Lines>& columns,
                            const std::vector<std::size_t>& order)
{
    for (std::size_t p = order.size(); p-- > 0;) {
        if (++digits[p] < columns[order[p]].size())
            return true;
        digits[p] = 0;
    }
    return false;
}

// For each order, for each of its combinations (the last list fastest):
// whether it is written there.
inline std::vector<std::vector<bool>> keptCombinations(const std::vector<Lines>& columns)
{
    std::set<std::pair<std::vector<std::size_t>, std::vector<std::size_t>>> seen;
    std::vector<std::vector<bool>> kept;
    for (const auto& order : everyOrder(columns.size())) {
        std::vector<bool>& marks = kept.emplace_back();
        std::vector<std::size_t> digits(order.size(), 0);
        for (bool more = true; more;) {
            std::vector<std::size_t> lines(order.size());
            std::vector<std::size_t> nonEmpty;
            for (std::size_t p = 0; p < order.size(); ++p) {
                lines[order[p]] = digits[p];
                if (!columns[order[p]][digits[p]].empty())
                    nonEmpty.push_back(order[p]);
            }
            marks.push_back(seen.insert({lines, nonEmpty}).second);
            more = nextCombination(digits, columns, order);
        }
    }
    return kept;
}

// The rows of every order, repeats left out; the header once, in front of
// row 0.
inline Lines referenceOrdered(const std::vector<Lines>& columns, const RowFormat& format)
{
    const std::vector<std::vector<bool>> kept = keptCombinations(columns);
    const auto orders = everyOrder(columns.size());
    const std::size_t types = std::max<std::size_t>(1, format.matches.size());
    RowFormat headless = format;
    headless.header = false;
    Lines rows;
    for (std::size_t b = 0; b < orders.size(); ++b) {
        RowFormat f = headless;
        // The campaign and ad group columns follow their lists.
        const auto follow = [&](std::optional<std::size_t>& column) {
            if (column)
                column = static_cast<std::size_t>(std::find(orders[b].begin(), orders[b].end(), *column) - orders[b].begin());
        };
        follow(f.adGroupColumn);
        follow(f.campaignColumn);
        const Lines all = reference(inOrder(columns, orders[b]), f).rows;
        for (std::size_t r = 0; r < all.size(); ++r) {
            if (kept[b][r / types])
                rows.push_back(all[r]);
        }
    }
    if (!rows.empty())
        rows.front() = reference(columns, format).header + rows.front();
    return rows;
}

// Where each order's rows start, `types` rows per kept combination, then
// the end.
inline std::vector<std::size_t> orderStarts(const std::vector<Lines>& columns, std::size_t types)
{
    std::vector<std::size_t> starts{0};
    for (const std::vector<bool>& marks : keptCombinations(columns))
        starts.push_back(starts.back() + types * static_cast<std::size_t>(std::count(marks.begin(), marks.end(), true)));
    return starts;
}

// Each written row's keyword (the joined parts, no notation), every order
// one after another, `types` rows per combination.
inline std::vector<std::string> orderedKeywords(const std::vector<Lines>& columns, const std::string& separator,
                                                std::size_t types)
{
    const std::vector<std::vector<bool>> kept = keptCombinations(columns);
    const auto orders = everyOrder(columns.size());
    std::vector<std::string> out;
    for (std::size_t b = 0; b < orders.size(); ++b) {
        const auto all = combinations(inOrder(columns, orders[b]));
        for (std::size_t c = 0; c < all.size(); ++c) {
            if (kept[b][c])
                out.insert(out.end(), types, joined(all[c], separator));
        }
    }
    return out;
}

} // namespace quorlen::testing_support
