#pragma once

// A plain reference for lists that only name campaigns or ad groups: every
// row formed the slow way. The naming lists stay where they are; in every
// order only the keyword lists move among the other places, and a
// combination (one line of each list) whose non-empty keyword parts an
// earlier order put in the same relative order is written once.

#include "engine/rows/row_format.h"
#include "tests/engine/support/order_reference.h"
#include "tests/engine/support/row_reference.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace quorlen::testing_support {

struct NamedRow {
    std::string bytes; // the row as the file holds it, header apart
    std::string campaign;
    std::string adGroup;
    std::string keyword;
};

struct NamingReference {
    std::string header;
    std::vector<NamedRow> rows;

    std::string whole() const
    {
        std::string out = rows.empty() ? std::string() : header;
        for (const NamedRow& r : rows)
            out += r.bytes;
        return out;
    }
};

inline bool onlyNamesIn(const RowFormat& f, std::size_t list)
{
    return (f.campaignNamesOnly && f.campaignColumn == list) || (f.adGroupNamesOnly && f.adGroupColumn == list);
}

inline NamingReference namingReference(const std::vector<Lines>& columns, const RowFormat& f, bool everyOrder)
{
    NamingReference out;
    out.header = reference(columns, f).header;
    std::vector<std::size_t> keywordLists;
    for (std::size_t j = 0; j < columns.size(); ++j)
        if (!onlyNamesIn(f, j))
            keywordLists.push_back(j);
    std::vector<std::vector<std::size_t>> orders;
    std::vector<std::size_t> moved = keywordLists;
    do {
        std::vector<std::size_t> order(columns.size());
        for (std::size_t j = 0; j < columns.size(); ++j)
            order[j] = j;
        for (std::size_t i = 0; i < keywordLists.size(); ++i)
            order[keywordLists[i]] = moved[i];
        orders.push_back(order);
    } while (everyOrder && std::next_permutation(moved.begin(), moved.end()));

    std::set<std::pair<std::vector<std::size_t>, std::vector<std::size_t>>> seen;
    for (const auto& order : orders) {
        std::vector<std::size_t> digits(order.size(), 0);
        for (bool more = true; more;) {
            std::vector<std::size_t> lines(order.size());
            std::vector<std::size_t> nonEmpty;
            std::vector<std::string> parts;
            for (std::size_t p = 0; p < order.size(); ++p) {
                const std::size_t list = order[p];
                lines[list] = digits[p];
                if (onlyNamesIn(f, list))
                    continue;
                const std::string& part = columns[list][digits[p]];
                parts.push_back(part);
                if (!part.empty())
                    nonEmpty.push_back(list);
            }
            if (seen.insert({lines, nonEmpty}).second) {
                RowFormat fixed = f;
                fixed.header = false;
                fixed.campaignNamesOnly = fixed.adGroupNamesOnly = false;
                if (f.campaignColumn)
                    fixed.campaign = columns[*f.campaignColumn][lines[*f.campaignColumn]];
                if (f.adGroupColumn)
                    fixed.adGroup = columns[*f.adGroupColumn][lines[*f.adGroupColumn]];
                fixed.campaignColumn = fixed.adGroupColumn = std::nullopt;
                const std::string keyword = joined(parts, f.line.separator);
                for (const std::string& row : reference({{keyword}}, fixed).rows)
                    out.rows.push_back({row, fixed.campaign, fixed.adGroup, keyword});
            }
            more = nextCombination(digits, columns, order);
        }
    }
    return out;
}

} // namespace quorlen::testing_support
