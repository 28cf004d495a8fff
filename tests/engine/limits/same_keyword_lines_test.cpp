#include "engine/limits/same_keyword_lines.h"

#include "tests/engine/support/order_reference.h"
#include "tests/engine/support/sequence_reference.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quorlen {

void PrintTo(const SameKeywordLines& s, std::ostream* out)
{
    *out << "{" << s.first << ", " << s.repeat << "}";
}

namespace {

using testing_support::Lines;
using testing_support::padded;
using testing_support::paddedColumns;

TEST(ListFindings, EmptyLinesAndLinesThePlatformsTakeAsOne)
{
    struct Case {
        const char* name;
        Lines lines;
        std::int32_t empty;
        std::vector<SameKeywordLines> repeats;
    };
    const std::vector<Case> cases{
        {"None", {"nike", "adidas"}, 0, {}},
        {"CaseAndBlanks",
         {"Nike", "adidas", "ASICS ", "nike", "asics", "NIKE", " Adidas\t"},
         0,
         {{0, 3}, {2, 4}, {0, 5}, {1, 6}}},
        // Blank lines are empty ones, counted but never named as repeats.
        {"EmptyAndBlank", {"", "nike", " ", "\t", ""}, 4, {}},
        {"ExactRepeats", {"nike", "nike"}, 0, {{0, 1}}},
        {"Accents", {"\u00E9cole", "E\u0301cole"}, 0, {{0, 1}}},
    };
    for (const Case& c : cases) {
        const ListFindings f = listFindings(padded(c.lines));
        EXPECT_EQ(f.emptyLines, c.empty) << c.name;
        EXPECT_EQ(f.repeats, c.repeats) << c.name;
    }
}

TEST(ListFindings, HowTwoLinesDiffer)
{
    EXPECT_EQ(howTheyDiffer("nike", "nike"), "are the same");
    EXPECT_EQ(howTheyDiffer("Running Shoes", "running shoes"), "differ only in case");
    EXPECT_EQ(howTheyDiffer("ASICS", "ASICS "), "differ only in blanks");
    EXPECT_EQ(howTheyDiffer("red  car", "red car"), "differ only in blanks");
    EXPECT_EQ(howTheyDiffer("Red  Car", "red car"), "differ only in case and blanks");
    EXPECT_EQ(howTheyDiffer("\u00E9cole", "e\u0301cole"), "differ only in how accents are written");
}

RowFormat fileOf(FileFormat kind, std::vector<MatchType> matches)
{
    RowFormat f;
    f.file = kind;
    f.campaign = "c";
    f.adGroup = "g";
    f.matches = std::move(matches);
    return f;
}

// The kept combinations of a run (every order, each keyword once) that take
// a line marked in `marked` (lines are unique across the lists here, so a
// text names its list), counted by forming them all.
std::size_t combinationsTaking(const std::vector<Lines>& columns, ColumnOrders orders,
                               const std::set<std::string>& marked)
{
    const auto orderList = orders == ColumnOrders::All ? testing_support::everyOrder(columns.size())
                                                       : std::vector<std::vector<std::size_t>>{{0, 1, 2}};
    const auto kept = testing_support::keptCombinations(columns);
    std::size_t count = 0;
    for (std::size_t b = 0; b < orderList.size(); ++b) {
        const auto all = testing_support::combinations(testing_support::inOrder(columns, orderList[b]));
        for (std::size_t c = 0; c < all.size(); ++c) {
            bool takes = false;
            for (const std::string& part : all[c])
                takes = takes || marked.contains(part);
            count += kept[b][c] && takes ? 1u : 0u;
        }
    }
    return count;
}

// The rows the repeating lines give, and the keywords an empty line gives,
// against the combinations formed, in either order and file, with one
// match type or two.
TEST(ListFindings, RowCountsMatchTheCombinationsFormed)
{
    const std::vector<Lines> columns{{"Nike", "nike", "adidas", ""}, {"shoes", "Shoes ", "socks"}, {"red", "RED"}};
    const std::set<std::string> repeats{"nike", "Shoes ", "RED"};
    for (const ColumnOrders orders : {ColumnOrders::Given, ColumnOrders::All})
        for (const FileFormat kind : {FileFormat::GoogleAds, FileFormat::MicrosoftAds})
            for (const auto& matches : {std::vector{MatchType::Broad}, std::vector{MatchType::Phrase, MatchType::Exact}}) {
                const RowFormat f = fileOf(kind, matches);
                const std::size_t types = matches.size();
                EXPECT_EQ(repeatedRows(paddedColumns(columns), f, orders),
                          WideCount(types * combinationsTaking(columns, orders, repeats)));
                EXPECT_EQ(keywordsWithoutPart(paddedColumns(columns), f, orders, 0),
                          WideCount(combinationsTaking(columns, orders, {""})));
                EXPECT_EQ(keywordsWithoutPart(paddedColumns(columns), f, orders, 1), WideCount(0));
            }
    // Given order: 1 empty line of 4 times 3 x 2 others.
    EXPECT_EQ(keywordsWithoutPart(paddedColumns(columns), fileOf(FileFormat::GoogleAds, {MatchType::Broad}),
                                  ColumnOrders::Given, 0),
              WideCount(6));
    // No repeats: nothing, without building a run.
    EXPECT_EQ(repeatedRows(paddedColumns({{"a"}, {"b"}}), fileOf(FileFormat::GoogleAds, {MatchType::Broad}),
                           ColumnOrders::Given),
              WideCount(0));
}

} // namespace
} // namespace quorlen
