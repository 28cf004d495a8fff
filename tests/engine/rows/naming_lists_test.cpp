#include "engine/limits/ad_group_sizes.h"
#include "engine/limits/row_limits.h"
#include "engine/rows/refused_text.h"
#include "engine/rows/row_source.h"
#include "tests/engine/support/csv_reader.h"
#include "tests/engine/support/limit_reference.h"
#include "tests/engine/support/naming_reference.h"
#include "tests/engine/support/reference_stride.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace quorlen {
namespace {

using namespace testing_support;

RowFormat google(std::optional<std::size_t> campaignColumn, std::optional<std::size_t> adGroupColumn)
{
    RowFormat f;
    f.file = FileFormat::GoogleAds;
    f.campaignColumn = campaignColumn;
    f.campaignNamesOnly = campaignColumn.has_value();
    if (!campaignColumn)
        f.campaign = "Spring, 2024";
    f.adGroupColumn = adGroupColumn;
    f.adGroupNamesOnly = adGroupColumn.has_value();
    return f;
}

struct Case {
    const char* name;
    std::vector<Lines> columns;
    RowFormat format;
};

std::vector<Case> cases()
{
    const Lines brands{"Nike", "Adidas", "Puma, \"Inc\""};
    const Lines modifiers{"free", "", "cheap"};
    const Lines products{"shoes", "\"red\" socks"};
    std::vector<Case> out;
    // The case that was reported: negatives in every brand's ad group.
    RowFormat negatives = google(std::nullopt, 0);
    negatives.negative = true;
    negatives.matches = {MatchType::Phrase, MatchType::Exact};
    out.push_back({"NegativesPerBrand", {brands, {"free", "cheap"}}, negatives});
    RowFormat middle = google(std::nullopt, 1);
    middle.matches = {MatchType::Broad, MatchType::Exact};
    middle.bid = "0.75";
    out.push_back({"AdGroupsFromTheMiddleList", {modifiers, brands, products}, middle});
    RowFormat last = google(std::nullopt, 2);
    last.line.separator = " \"-\" ";
    out.push_back({"AdGroupsFromTheLastListAndAQuotedSeparator", {modifiers, products, brands}, last});
    RowFormat both = google(1, 1);
    out.push_back({"OneListNamesCampaignsAndAdGroups", {products, brands, modifiers}, both});
    RowFormat microsoft = google(2, 0);
    microsoft.file = FileFormat::MicrosoftAds;
    microsoft.matches = {MatchType::Phrase, MatchType::Exact};
    out.push_back({"MicrosoftCampaignsAndAdGroupsFromTwoLists", {brands, modifiers, {"North", "South"}, products}, microsoft});
    // Only the campaign list names; the ad group list stays in the keyword.
    RowFormat mixed = google(0, 1);
    mixed.adGroupNamesOnly = false;
    out.push_back({"CampaignNamesOnlyAdGroupInTheKeyword", {{"East", "West"}, brands, modifiers}, mixed});
    out.push_back({"RepeatedNamesRepeatTheirRows", {{"Nike", "Nike", "Puma"}, products}, google(std::nullopt, 0)});
    RowFormat campaignNegatives = google(0, std::nullopt);
    campaignNegatives.negative = true;
    out.push_back({"CampaignNegativesPerList", {{"A", "B"}, modifiers, products}, campaignNegatives});
    return out;
}

LimitCounts limitsOf(const std::vector<NamedRow>& rows, std::size_t from, std::size_t to)
{
    LimitCounts sum;
    for (std::size_t r = from; r < to; ++r)
        sum = sum + plainLimitCounts(rows[r].keyword);
    return sum;
}

// Rows, bytes, every stretch, limits, ad group fill and the file read back,
// against the rows formed one by one, in the order given and in every order.
TEST(NamingListsTest, RowsMatchTheReferenceInEveryOrder)
{
    for (const Case& c : cases()) {
        for (const ColumnOrders orders : {ColumnOrders::Given, ColumnOrders::All}) {
            SCOPED_TRACE(std::string(c.name) + (orders == ColumnOrders::All ? " every order" : " given order"));
            const NamingReference expected = namingReference(c.columns, c.format, orders == ColumnOrders::All);
            const std::vector<PaddedLines> columns = paddedColumns(c.columns);
            const auto source = makeRowSource(columns, c.format, orders);
            const std::size_t n = expected.rows.size();
            ASSERT_EQ(source->lineCount(), WideCount(n));
            const std::string whole = expected.whole();
            ASSERT_EQ(source->lines(0, n), whole);

            // The bytes before each row: the head stands before row 0.
            std::vector<std::size_t> offsets{0};
            for (std::size_t r = 0; r < n; ++r)
                offsets.push_back((r == 0 ? expected.header.size() : offsets.back()) + expected.rows[r].bytes.size());
            // Every stretch; a sample starts from some rows and from row 1
            // (the first after the head), with some lengths, none and one.
            for (std::size_t first = 0; first <= n; ++first) {
                ASSERT_EQ(source->bytesBefore(WideCount(first)), WideCount(offsets[first])) << first;
                if (first > 1 && !sampled(first, n + 1))
                    continue;
                for (std::size_t count = 0; first + count <= n; ++count) {
                    if (count > 1 && !sampled(count, n - first + 1))
                        continue;
                    const std::size_t from = first == 0 ? 0 : offsets[first];
                    const std::size_t to = offsets[first + count];
                    ASSERT_EQ(source->lines(WideCount(first), count), whole.substr(from, to - from)) << first << "+" << count;
                }
                ASSERT_EQ(rowLimitCounts(columns, c.format, orders, {WideCount(first), WideCount(n - first)}),
                          limitsOf(expected.rows, first, n))
                    << first;
                ASSERT_EQ(rowLimitCounts(columns, c.format, orders, {WideCount(), WideCount(first)}),
                          limitsOf(expected.rows, 0, first))
                    << first;
            }
            if (c.format.matches.size() <= 1) {
                EXPECT_EQ(keywordLimitCounts(columns, c.format.line.separator, orders, namingOnlyPositions(c.format)),
                          limitsOf(expected.rows, 0, n));
            }

            // Read back: the fields of every row, after the head's records.
            const CsvRecords records = readCsv(whole);
            const std::size_t campaign = c.format.file == FileFormat::GoogleAds ? 0 : 4;
            const std::size_t group = campaign + 1;
            const std::size_t keyword = c.format.file == FileFormat::GoogleAds ? 2 : 8;
            ASSERT_GE(records.size(), n);
            const std::size_t head = records.size() - n;
            std::map<std::pair<std::string, std::string>, std::uint64_t> perGroup;
            for (std::size_t r = 0; r < n; ++r) {
                const NamedRow& row = expected.rows[r];
                ASSERT_EQ(records[head + r].at(campaign), row.campaign) << r;
                ASSERT_EQ(records[head + r].at(group), row.adGroup) << r;
                ASSERT_EQ(records[head + r].at(keyword), row.keyword) << r;
                ++perGroup[{row.campaign, row.adGroup}];
            }
            const auto sizes = adGroupSizes(columns, c.format, WideCount(n));
            if (c.format.negative && !c.format.adGroupColumn) {
                EXPECT_FALSE(sizes);
                continue;
            }
            ASSERT_TRUE(sizes);
            std::uint64_t largest = 0;
            for (const auto& [name, rows] : perGroup)
                largest = std::max(largest, rows);
            EXPECT_EQ(sizes->adGroups, WideCount(perGroup.size()));
            EXPECT_EQ(sizes->largest, WideCount(largest));
        }
    }
}

TEST(NamingListsTest, AKeywordNeedsAListThatIsNoName)
{
    const std::vector<PaddedLines> brands = paddedColumns({{"Nike", "Adidas"}});
    for (const ColumnOrders orders : {ColumnOrders::Given, ColumnOrders::All})
        EXPECT_THROW(makeRowSource(brands, google(std::nullopt, 0), orders), FormatError);
    EXPECT_THROW(makeRowSource(paddedColumns({{"A"}, {"Nike"}}), google(0, 1), ColumnOrders::Given), FormatError);
    RowFormat without = google(std::nullopt, std::nullopt);
    without.adGroup = "G";
    without.adGroupNamesOnly = true;
    EXPECT_EQ(formatProblem(without), FormatProblem::NamesOnlyWithoutColumn);
    // An empty name is refused as it is for a column in the keyword.
    EXPECT_THROW(makeRowSource(paddedColumns({{"Nike", ""}, {"free"}}), google(std::nullopt, 0), ColumnOrders::Given),
                 FormatError);
}

// A list that only names is held to the rules of names, not of keywords:
// notation and a keyword's refused characters are fine in an ad group name,
// a formula's start is not.
TEST(NamingListsTest, NamesAreCheckedAsNamesOnly)
{
    const RowFormat f = google(std::nullopt, 0);
    EXPECT_FALSE(findRefusedText(paddedColumns({{"[Shoes]", "Tom's \"best\"", "a!b"}, {"free"}}), f, ColumnOrders::All));
    const auto formula = findRefusedText(paddedColumns({{"Nike", "=SUM(A1)"}, {"free"}}), f, ColumnOrders::Given);
    ASSERT_TRUE(formula);
    EXPECT_EQ(formula->line, 1);
    // The keyword list after it still starts every keyword.
    const auto keyword = findRefusedText(paddedColumns({{"Nike"}, {"+free"}}), f, ColumnOrders::Given);
    ASSERT_TRUE(keyword);
    EXPECT_TRUE(keyword->notation);
    EXPECT_EQ(keyword->column, 1U);
}

} // namespace
} // namespace quorlen
