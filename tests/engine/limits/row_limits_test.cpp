#include "engine/limits/keyword_shape.h"
#include "engine/limits/row_limits.h"
#include "tests/engine/support/limit_reference.h"
#include "tests/engine/support/order_reference.h"
#include "tests/engine/support/reference_stride.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace quorlen {
namespace {

using namespace testing_support;

// Each row's keyword: the given order, or every order one after another
// with the repeats left out.
std::vector<std::string> rowKeywords(const std::vector<Lines>& columns, const std::string& separator, std::size_t types,
                                     bool allOrders)
{
    if (allOrders)
        return orderedKeywords(columns, separator, types);
    std::vector<std::string> out;
    for (const auto& parts : combinations(columns))
        out.insert(out.end(), types, joined(parts, separator));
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
        expected = expected + plainLimitCounts(keywords[r]);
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
            // Every stretch in a plain build; under a sanitizer, those whose
            // ends fall on the stride, the empty ones and those to the end.
            for (std::size_t first = 0; first <= keywords.size(); ++first)
                for (std::size_t last = first; last <= keywords.size(); ++last)
                    if ((first + last) % kReferenceStride == 0 || last == first || last == keywords.size()) {
                        ASSERT_EQ(rowLimitCounts(limits, types, {first, last - first}),
                                  expectedCounts(keywords, first, last))
                            << "rows " << first << " to " << last << ", " << types << " types, separator '"
                            << separator << "'";
                    }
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
            const std::vector<std::size_t> starts =
                orders == ColumnOrders::All ? orderStarts(columns, types) : std::vector<std::size_t>{0, total};
            std::vector<std::size_t> edges;
            for (std::size_t b = 0; b + 1 < starts.size(); ++b)
                for (const std::size_t near : {starts[b], starts[b] + types + 1, (starts[b] + starts[b + 1]) / 2})
                    if (near < starts[b + 1])
                        edges.push_back(near);
            edges.push_back(total - 1);
            edges.push_back(total);
            // From each edge to itself, the next, one a little further and the
            // end; a sample keeps every edge to the next, which crosses each
            // boundary, and a spread of the others.
            for (std::size_t i = 0; i < edges.size(); ++i) {
                const std::size_t ends[] = {i, i + 1, i + 3, edges.size() - 1};
                for (std::size_t e = 0; e < std::size(ends); ++e) {
                    const std::size_t j = ends[e];
                    if (j < edges.size() && (e == 1 || sampled(4 * i + e, 4 * edges.size()))) {
                        ASSERT_EQ(rowLimitCounts(paddedColumns(columns), f, orders, {edges[i], edges[j] - edges[i]}),
                                  expectedCounts(keywords, edges[i], edges[j]))
                            << "rows " << edges[i] << " to " << edges[j] << ", " << types << " types";
                    }
                }
            }
            EXPECT_THROW(rowLimitCounts(paddedColumns(columns), f, orders, {total, 1}), std::out_of_range);
        }
}

// Every order of k = 1..5 lists, with and without empty lines, each
// keyword once: stretches anywhere, and the whole run counted at once.
TEST(RowLimitsTest, EveryOrderCountsEachKeywordOnce)
{
    std::mt19937_64 random(20);
    for (std::size_t k = 1; k <= 5; ++k)
        for (const int empties : {0, 1, 2}) { // none, in every other list, in every list
            std::vector<Lines> columns;
            for (std::size_t j = 0; j < k; ++j) {
                const std::string tag(1, static_cast<char>('a' + j));
                // The second list's first line ends in a character Google refuses.
                Lines lines{std::string(21 + 3 * j, tag[0]) + (j == 1 ? ";" : tag), "w x " + tag, "z" + tag};
                if (k == 5)
                    lines.pop_back();
                if (empties == 2 || (empties == 1 && j % 2 == 1))
                    lines[j % lines.size()] = "";
                columns.push_back(lines);
            }
            // An empty separator makes the order of the parts count; five
            // lists keep to the default, which is counted once per set.
            const std::size_t types = 2;
            for (const std::string separator : {" ", ""}) {
                if (k == 5 && separator.empty())
                    continue;
                const std::string name = std::to_string(k) + " lists, empties " + std::to_string(empties)
                                         + ", separator '" + separator + "'";
                const auto keywords = rowKeywords(columns, separator, types, true);
                const RowFormat f = withTypes(types, separator);
                const std::size_t total = keywords.size();
                const LimitCounts all = expectedCounts(keywords, 0, total);
                ASSERT_EQ(all.refusedByGoogle.isZero(), k == 1) << name;
                EXPECT_EQ(rowLimitCounts(paddedColumns(columns), f, ColumnOrders::All, {0, total}), all) << name;
                EXPECT_EQ(WideCount(types) * keywordLimitCounts(paddedColumns(columns), separator, ColumnOrders::All), all)
                    << name;
                const auto given = rowKeywords(columns, separator, 1, false);
                EXPECT_EQ(keywordLimitCounts(paddedColumns(columns), separator, ColumnOrders::Given),
                          expectedCounts(given, 0, given.size()))
                    << name;
                // Stretches that start anywhere and reach into the next order
                // or two; a sample draws the same stretches and checks some.
                const std::size_t reach = 2 * total / columnOrderCount(k) + types + 1;
                constexpr std::size_t stretches = 4;
                for (std::size_t i = 0; i < stretches; ++i) {
                    const std::size_t first = random() % (total + 1);
                    const std::size_t last = first + random() % (std::min(reach, total - first) + 1);
                    if (!sampled(i, stretches))
                        continue;
                    ASSERT_EQ(rowLimitCounts(paddedColumns(columns), f, ColumnOrders::All, {first, last - first}),
                              expectedCounts(keywords, first, last))
                        << name << ", rows " << first << " to " << last;
                }
                EXPECT_THROW(rowLimitCounts(paddedColumns(columns), f, ColumnOrders::All, {total, 1}), std::out_of_range);
            }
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

// Five lists of 10,000 whose first line is empty, and one line of 90
// characters in list 3: each set S of non-empty lists writes its 9,999^|S|
// keywords once for each of its |S|! orders, and those with the long line
// break Google Ads' 80 characters. The last order keeps only keywords of
// five parts.
TEST(RowLimitsTest, HugeListsWithEmptyLinesCountEachKeywordOnce)
{
    std::vector<PaddedLines> columns(5);
    for (std::size_t j = 0; j < columns.size(); ++j) {
        columns[j].append("");
        for (int i = 1; i < 10000; ++i)
            columns[j].append(i == 1 && j == 2 ? std::string(90, 'w') : "z");
    }
    const auto power = [](std::uint64_t n) {
        WideCount p(1);
        for (std::uint64_t i = 0; i < n; ++i)
            p *= WideCount(9999);
        return p;
    };
    const std::uint64_t choose[6][6] = {{1}, {1, 1}, {1, 2, 1}, {1, 3, 3, 1}, {1, 4, 6, 4, 1}, {1, 5, 10, 10, 5, 1}};
    WideCount keywords;
    WideCount long80;
    for (std::uint64_t size = 0, orders = 1; size <= 5; orders *= ++size) {
        keywords += WideCount(choose[5][size] * orders) * power(size);
        if (size > 0)
            long80 += WideCount(choose[4][size - 1] * orders) * power(size - 1);
    }
    RowFormat f;
    f.matches = {MatchType::Broad, MatchType::Exact};
    const WideCount rows = WideCount(2) * keywords;
    const LimitCounts all = rowLimitCounts(columns, f, ColumnOrders::All, {0, rows});
    EXPECT_EQ(all.keywords, rows);
    EXPECT_EQ(all.over80Chars, WideCount(2) * long80);
    EXPECT_EQ(all.overGoogle, all.over80Chars);
    EXPECT_EQ(all.over100Chars, WideCount(0));
    EXPECT_EQ(keywordLimitCounts(columns, " ", ColumnOrders::All), LimitCounts({keywords, long80, 0, long80, 0, 0, long80}));

    const WideCount lastOrder = WideCount(2) * power(5);
    const LimitCounts last = rowLimitCounts(columns, f, ColumnOrders::All, {rows - lastOrder, lastOrder});
    EXPECT_EQ(last.keywords, lastOrder);
    EXPECT_EQ(last.over80Chars, WideCount(2) * power(4));
    // Two stretches that meet deep inside an order add up to the whole.
    const WideCount deep = *WideCount::parse("3141592653589793238462");
    ASSERT_LT(deep, rows);
    EXPECT_EQ(rowLimitCounts(columns, f, ColumnOrders::All, {0, deep})
                  + rowLimitCounts(columns, f, ColumnOrders::All, {deep, rows - deep}),
              all);
}

} // namespace
} // namespace quorlen
