#include "engine/limits/ad_group_sizes.h"
#include "engine/limits/keyword_limits.h"
#include "engine/rows/row_source.h"
#include "tests/engine/support/csv_reader.h"
#include "tests/engine/support/sequence_reference.h"

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorlen {
namespace {

using namespace testing_support;

// The ad groups counted from the rows themselves: the Google Ads file read
// back, its rows by campaign and ad group.
AdGroupSizes countedFromRows(const LineSource& rows)
{
    using Group = std::pair<std::string, std::string>;
    std::map<Group, std::uint64_t> perGroup;
    std::vector<Group> inOrder; // as the rows first name them
    std::size_t record = 0;
    forEachCsvRecord(rows.lines(0, rows.lineCount().low64()), [&](std::span<const std::string> fields) {
        if (record++ >= 1 && ++perGroup[{fields[0], fields[1]}] == 1)
            inOrder.emplace_back(fields[0], fields[1]);
    });
    AdGroupSizes sizes;
    for (const Group& group : inOrder) {
        const std::uint64_t count = perGroup[group];
        sizes.adGroups += 1;
        sizes.overLimit += count > kKeywordsPerAdGroup ? 1 : 0;
        sizes.pastLimit += count > kKeywordsPerAdGroup ? count - kKeywordsPerAdGroup : 0;
        if (WideCount(count) > sizes.largest) {
            sizes.largest = WideCount(count);
            std::tie(sizes.fullestCampaign, sizes.fullestAdGroup) = group;
        }
    }
    return sizes;
}

// Lists whose names repeat unevenly, with a keyword list long enough that
// some ad groups pass the limit and others stay under it: a line of the
// names gets 1 x 5,001 x 2 rows in one order, 10,002 per line; "a" three
// times 30,006 rows, "b" 10,002.
TEST(AdGroupSizesTest, ArithmeticMatchesTheRowsCounted)
{
    Lines keywords;
    for (int i = 0; i < 5001; ++i)
        keywords.push_back("k" + std::to_string(i));
    const Lines groups{"a", "b", "a", "a"};
    const Lines campaigns{"c1", "c2", "c1"};
    Lines withEmpty(keywords.begin(), keywords.begin() + 1000);
    withEmpty.push_back("");
    struct Case {
        const char* name;
        std::vector<Lines> columns;
        std::optional<std::size_t> campaignColumn;
        std::optional<std::size_t> adGroupColumn;
        ColumnOrders orders;
    };
    const std::vector<Case> cases{
        {"OneAdGroup", {keywords, {"x", "y"}}, {}, {}, ColumnOrders::Given},
        {"GroupsFromAList", {groups, keywords}, {}, 0, ColumnOrders::Given},
        {"GroupsInEveryOrder", {keywords, groups}, {}, 1, ColumnOrders::All},
        {"CampaignsFromAList", {campaigns, keywords}, 0, {}, ColumnOrders::Given},
        {"CampaignsAndGroups", {campaigns, groups, keywords}, 0, 1, ColumnOrders::Given},
        {"OneListNamesBoth", {groups, keywords}, 0, 0, ColumnOrders::All},
        // Every order writes each keyword once: orders leave out the
        // keywords with an empty part that an earlier order wrote.
        {"EveryOrderEachKeywordOnce", {campaigns, withEmpty, groups, {"x", ""}}, 0, 2, ColumnOrders::All},
    };
    for (const Case& c : cases) {
        RowFormat format;
        format.file = FileFormat::GoogleAds;
        format.matches = {MatchType::Broad, MatchType::Exact};
        format.campaign = c.campaignColumn ? "" : "C";
        format.campaignColumn = c.campaignColumn;
        format.adGroup = c.adGroupColumn ? "" : "G";
        format.adGroupColumn = c.adGroupColumn;
        const auto rows = makeRowSource(paddedColumns(c.columns), format, c.orders);
        const auto sizes = adGroupSizes(paddedColumns(c.columns), format, rows->lineCount());
        ASSERT_TRUE(sizes.has_value()) << c.name;
        EXPECT_EQ(*sizes, countedFromRows(*rows)) << c.name;
        EXPECT_GT(sizes->overLimit, WideCount()) << c.name << ": a case that shows the limit";
        if (c.orders == ColumnOrders::All && c.columns.size() > 3) {
            WideCount everyOrder(2 * 24);
            for (const Lines& list : c.columns)
                everyOrder *= WideCount(list.size());
            EXPECT_LT(rows->lineCount(), everyOrder) << c.name << ": a case that leaves keywords out";
        }
    }
}

TEST(AdGroupSizesTest, RowsInNoAdGroupHaveNone)
{
    RowFormat lines;
    lines.matches = {MatchType::Exact};
    RowFormat campaignNegatives;
    campaignNegatives.file = FileFormat::MicrosoftAds;
    campaignNegatives.campaign = "C";
    campaignNegatives.negative = true;
    const auto columns = paddedColumns({{"a"}});
    EXPECT_EQ(adGroupSizes(columns, lines, 1), std::nullopt);
    EXPECT_EQ(adGroupSizes(columns, campaignNegatives, 1), std::nullopt);
}

// Figures beyond any file: five lists of 50,000 lines make 3.125 * 10^23
// rows, a name repeated on 2 of the group list's lines twice as many.
TEST(AdGroupSizesTest, HugeRunsCountExactly)
{
    std::vector<PaddedLines> columns(5);
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 50000; ++i)
            columns[static_cast<std::size_t>(j)].append(j == 2 && i == 1 ? "n0" : "n" + std::to_string(i));
    RowFormat format;
    format.file = FileFormat::MicrosoftAds;
    format.campaignColumn = 0;
    format.adGroupColumn = 2;
    const WideCount rows = *WideCount::parse("312500000000000000000000");
    const auto sizes = adGroupSizes(columns, format, rows);
    ASSERT_TRUE(sizes.has_value());
    // 50,000 campaigns x 49,999 ad group names, each line pair 1.25 * 10^14 rows.
    EXPECT_EQ(sizes->adGroups, WideCount(50000u * 49999u));
    EXPECT_EQ(sizes->overLimit, sizes->adGroups);
    EXPECT_EQ(sizes->largest, *WideCount::parse("250000000000000"));
    EXPECT_EQ(sizes->fullestAdGroup, "n0");
    // 50,000 x 49,998 names of one line, 50,000 of two, each past 20,000 by the rest.
    const WideCount perLine = *WideCount::parse("125000000000000");
    const WideCount limit(static_cast<std::uint64_t>(kKeywordsPerAdGroup));
    EXPECT_EQ(sizes->pastLimit, WideCount(50000u * 49998u) * (perLine - limit)
                                    + WideCount(50000u) * (perLine * WideCount(2) - limit));
}

// The rule a run is refused by: an ad group past the limit, named with its
// keywords; "breaking any limit" takes in the rows it cannot hold.
TEST(AdGroupSizesTest, AnOverfullAdGroupIsAProblemNamedByTheFullest)
{
    AdGroupSizes sizes{WideCount(3), WideCount(2), WideCount(30000), WideCount(15000), "Shoes", "Nike"};
    EXPECT_EQ(overfullAdGroupProblem(sizes), "ad group \"Nike\" of campaign \"Shoes\" would get 30000 keywords, and an "
                                             "ad group takes at most 20000 (2 ad groups would get more)");
    sizes.overLimit = WideCount(1);
    EXPECT_EQ(overfullAdGroupProblem(sizes),
              "ad group \"Nike\" of campaign \"Shoes\" would get 30000 keywords, and an ad group takes at most 20000");
    EXPECT_EQ(overfullAdGroupProblem(std::nullopt), std::nullopt);
    EXPECT_EQ(overfullAdGroupProblem(AdGroupSizes{WideCount(1), WideCount(), WideCount(20000), WideCount(), "C", "G"}),
              std::nullopt)
        << "20,000 keywords fit";

    LimitCounts rows;
    rows.keywords = WideCount(40000);
    rows.breakingAny = WideCount(100);
    EXPECT_EQ(rowsBreakingAnyLimit(rows, std::nullopt), WideCount(100));
    EXPECT_EQ(rowsBreakingAnyLimit(rows, sizes), WideCount(15100));
    rows.keywords = WideCount(5000); // a part of the run
    EXPECT_EQ(rowsBreakingAnyLimit(rows, sizes), WideCount(5000));
}

} // namespace
} // namespace quorlen
