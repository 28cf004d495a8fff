#include "engine/limits/keyword_shape.h"
#include "engine/limits/row_limits.h"
#include "tests/engine/support/row_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace quorlen {
namespace {

using namespace testing_support;

// The figures of one keyword, counted plainly: characters are bytes (the
// lists are ASCII), words are runs of anything but space and tab.
LimitCounts countOne(const std::string& keyword)
{
    int words = 0;
    bool inWord = false;
    for (char c : keyword) {
        const bool blank = c == ' ' || c == '\t';
        words += !blank && !inWord ? 1 : 0;
        inWord = !blank;
    }
    const bool chars80 = keyword.size() > 80;
    const bool words10 = words > 10;
    const bool refused = keyword.find_first_of(",!@%^*()={};~`<>?\\|") != std::string::npos;
    return {1,         chars80 ? 1u : 0u, words10 ? 1u : 0u, chars80 || words10 ? 1u : 0u, keyword.size() > 100 ? 1u : 0u,
            refused ? 1u : 0u, chars80 || words10 || refused ? 1u : 0u};
}

void add(LimitCounts& to, const LimitCounts& c)
{
    to.keywords += c.keywords;
    to.over80Chars += c.over80Chars;
    to.over10Words += c.over10Words;
    to.overGoogle += c.overGoogle;
    to.over100Chars += c.over100Chars;
    to.refusedByGoogle += c.refusedByGoogle;
    to.breakingAny += c.breakingAny;
}

// Each row's keyword, every order one after another (or the given order).
std::vector<std::string> rowKeywords(const std::vector<Lines>& columns, const std::string& separator, std::size_t types,
                                     bool allOrders)
{
    ColumnOrder order(columns.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::vector<std::string> out;
    do {
        std::vector<Lines> ordered;
        for (std::size_t given : order)
            ordered.push_back(columns[given]);
        for (const auto& parts : combinations(ordered))
            out.insert(out.end(), types, joined(parts, separator));
    } while (allOrders && std::next_permutation(order.begin(), order.end()));
    return out;
}

// Lines long enough that joins cross 80 and 100 characters and 10 words,
// and a few with characters Google refuses.
std::vector<Lines> limitColumns()
{
    return {{std::string(45, 'a'), "", "one two three four"},
            {"b", std::string(40, 'b') + " " + std::string(14, 'c'), "five six seven eight", "\t", "b;b"},
            {std::string(20, 'd'), "x y z", "", "1 2 3 4 5 6 7 8 9 10 11", "(e)"}};
}

// The figures of the rows [first, last) of each keyword list, by plain counting.
LimitCounts expectedCounts(const std::vector<std::string>& keywords, std::size_t first, std::size_t last)
{
    LimitCounts expected;
    for (std::size_t r = first; r < last; ++r)
        add(expected, countOne(keywords[r]));
    return expected;
}

RowFormat withTypes(std::size_t types, std::string separator)
{
    RowFormat f;
    f.line.separator = std::move(separator);
    f.matches.assign(types == 1 ? 0 : types, MatchType::Exact);
    return f;
}

// Every stretch, starting and ending anywhere among a combination's rows.
TEST(RowLimitsTest, EveryStretchOfRowsCountsItsOwnKeywords)
{
    const std::vector<Lines> columns = limitColumns();
    for (const std::string separator : {" ", ""})
        for (const std::size_t types : {1u, 2u, 3u}) {
            ASSERT_EQ(rowsPerCombination(withTypes(types, separator)), types);
            const auto keywords = rowKeywords(columns, separator, types, false);
            const KeywordLimits limits(paddedColumns(columns), separator);
            const LimitCounts all = expectedCounts(keywords, 0, keywords.size());
            ASSERT_GT(all.over80Chars, WideCount(0));
            ASSERT_GT(all.over10Words, WideCount(0));
            ASSERT_GT(all.over100Chars, WideCount(0));
            ASSERT_GT(all.refusedByGoogle, WideCount(0));
            for (std::size_t first = 0; first <= keywords.size(); ++first)
                for (std::size_t last = first; last <= keywords.size(); ++last)
                    ASSERT_EQ(rowLimitCounts(limits, types, {first, last - first}), expectedCounts(keywords, first, last))
                        << "rows " << first << " to " << last << ", " << types << " types, separator '" << separator << "'";
            EXPECT_THROW(rowLimitCounts(limits, types, {keywords.size(), 1}), std::out_of_range);
        }
}

// Stretches within an order and across orders, each order counted over its
// own columns: joins differ by order where the separator is empty.
TEST(RowLimitsTest, StretchesAcrossOrdersCountEachOrdersKeywords)
{
    const std::vector<Lines> columns = limitColumns();
    for (const ColumnOrders orders : {ColumnOrders::Given, ColumnOrders::All})
        for (const std::size_t types : {1u, 3u}) {
            const RowFormat f = withTypes(types, "");
            const auto keywords = rowKeywords(columns, "", types, orders == ColumnOrders::All);
            const std::size_t total = keywords.size();
            const std::size_t perOrder = orders == ColumnOrders::All ? total / 6 : total;
            std::vector<std::size_t> edges;
            for (std::size_t start = 0; start <= total; start += perOrder)
                for (const std::size_t near : {start, start + types + 1, start + perOrder / 2})
                    if (near <= total)
                        edges.push_back(near);
            edges.push_back(total - 1);
            for (const std::size_t first : edges)
                for (const std::size_t last : edges) {
                    if (first <= last) {
                        ASSERT_EQ(rowLimitCounts(paddedColumns(columns), f, orders, {first, last - first}),
                                  expectedCounts(keywords, first, last))
                            << "rows " << first << " to " << last << ", " << types << " types";
                    }
                }
            EXPECT_THROW(rowLimitCounts(paddedColumns(columns), f, orders, {total, 1}), std::out_of_range);
        }
}

// Only the orders a stretch touches are counted, each after the hook, and
// what the hook throws ends the count.
TEST(RowLimitsTest, TheHookComesBeforeEachOrderCounted)
{
    const std::vector<Lines> columns{{"a", "b"}, {"c"}, {"d", "e", "f"}}; // 6 rows per order
    const RowFormat f;
    struct Stretch {
        std::size_t first, count, orders;
    };
    for (const Stretch s : {Stretch{0, 0, 0}, Stretch{0, 6, 1}, Stretch{5, 2, 2}, Stretch{12, 24, 4}, Stretch{35, 1, 1}}) {
        std::size_t calls = 0;
        rowLimitCounts(paddedColumns(columns), f, ColumnOrders::All, {s.first, s.count}, [&] { ++calls; });
        EXPECT_EQ(calls, s.orders) << s.first << " + " << s.count;
    }
    struct Stop {};
    std::size_t calls = 0;
    EXPECT_THROW(rowLimitCounts(paddedColumns(columns), f, ColumnOrders::All, {0, 36},
                                [&] {
                                    if (++calls == 3)
                                        throw Stop{};
                                }),
                 Stop);
    EXPECT_EQ(calls, 3u);
}

// Five lists of 10,000 in every order: 120 x 10^20 rows in two match types,
// counted exactly. In each order the keyword of a combination holds one
// part of 90 characters only where its list's digit is 0.
TEST(RowLimitsTest, HugeSelectionsCountExactly)
{
    std::vector<PaddedLines> columns(5);
    for (std::size_t j = 0; j < columns.size(); ++j)
        for (int i = 0; i < 10000; ++i)
            columns[j].append(i == 0 && j == 1 ? std::string(90, 'w') : "z");
    RowFormat f;
    f.matches = {MatchType::Broad, MatchType::Exact};
    // Per order 10^20 combinations, 10^16 of them with the long part, each in two rows.
    const LimitCounts all = rowLimitCounts(columns, f, ColumnOrders::All, {0, *WideCount::parse("24000000000000000000000")});
    EXPECT_EQ(all.keywords.toString(), "24000000000000000000000");
    EXPECT_EQ(all.over80Chars.toString(), "2400000000000000000");
    EXPECT_EQ(all.over100Chars, WideCount(0));
    EXPECT_EQ(all.over10Words, WideCount(0));
    EXPECT_EQ(all.overGoogle, all.over80Chars);

    // The last row of order 0 and the first three of order 1 (list 2 first):
    // order 1 is lists 1 2 3 5 4, whose first combination holds the long part.
    const WideCount boundary = *WideCount::parse("200000000000000000000");
    const LimitCounts across = rowLimitCounts(columns, f, ColumnOrders::All, {boundary - WideCount(1), 4});
    EXPECT_EQ(across.keywords, WideCount(4));
    EXPECT_EQ(across.over80Chars, WideCount(3)) << "the last combination of order 0 has digit 9999 in list 2";
    // In the given order the long part stands in combinations [0, 10^12)
    // among the first 10^16 (lists 1 and 2 both at line 1): rows from the
    // second type of combination 0 to the first of combination 10^12.
    const LimitCounts early = rowLimitCounts(columns, f, ColumnOrders::Given, {1, *WideCount::parse("2000000000000")});
    EXPECT_EQ(early.over80Chars, WideCount(1999999999999));
}

} // namespace
} // namespace quorlen
