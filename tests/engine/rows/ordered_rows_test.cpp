#include "engine/rows/ordered_rows.h"
#include "engine/writer/sequence_writer.h"
#include "engine/core/memory_size.h"
#include "tests/engine/support/order_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

namespace quorlen {
namespace {

using namespace testing_support;
namespace fs = std::filesystem;

std::string formed(const LineSource& rows, const WideCount& first, std::uint64_t count)
{
    std::string out(heldSize(rows.bytesOf({first, WideCount(count)}).low64()) + kLinePadding, '\0');
    char* end = rows.form(first, count, out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

TEST(ColumnOrderTest, LexicographicOrdersOfThePositions)
{
    EXPECT_EQ(columnOrderCount(0), 1u);
    EXPECT_EQ(columnOrderCount(1), 1u);
    EXPECT_EQ(columnOrderCount(5), 120u);
    EXPECT_EQ(columnOrder(0, 0), ColumnOrder{});
    for (std::size_t k = 1; k <= 5; ++k) {
        ColumnOrder expected(k);
        std::iota(expected.begin(), expected.end(), std::size_t{0});
        for (std::uint64_t i = 0; i < columnOrderCount(k); ++i) {
            ASSERT_EQ(columnOrder(k, i), expected) << k << " columns, order " << i;
            std::next_permutation(expected.begin(), expected.end());
        }
        EXPECT_THROW(columnOrder(k, columnOrderCount(k)), std::out_of_range);
    }
}

// Columns that stand keep their place; the others take every order of
// themselves around them, still in lexicographic order.
TEST(ColumnOrderTest, StandingColumnsKeepTheirPlace)
{
    struct Case {
        std::size_t columns;
        std::uint32_t standing;
        std::vector<ColumnOrder> orders;
    };
    const std::vector<Case> cases{
        {3, 0b010, {{0, 1, 2}, {2, 1, 0}}},
        {3, 0b001, {{0, 1, 2}, {0, 2, 1}}},
        {4, 0b101, {{0, 1, 2, 3}, {0, 3, 2, 1}}},
        {3, 0b110, {{0, 1, 2}}},
        {2, 0b011, {{0, 1}}},
        {4, 0b1000, {{0, 1, 2, 3}, {0, 2, 1, 3}, {1, 0, 2, 3}, {1, 2, 0, 3}, {2, 0, 1, 3}, {2, 1, 0, 3}}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(columnOrderCount(c.columns, c.standing), c.orders.size()) << c.standing;
        for (std::size_t i = 0; i < c.orders.size(); ++i)
            EXPECT_EQ(columnOrder(c.columns, i, c.standing), c.orders[i]) << c.standing << " order " << i;
        EXPECT_THROW(columnOrder(c.columns, c.orders.size(), c.standing), std::out_of_range);
    }
}

TEST(ColumnOrderTest, AnArrangementMovesTheListsIntoAnyOrder)
{
    ColumnArrangement columns(paddedColumns({{"a"}, {"b", "bb"}, {""}, {"d"}}));
    for (const ColumnOrder& order : {ColumnOrder{3, 1, 0, 2}, ColumnOrder{0, 1, 2, 3}, ColumnOrder{2, 3, 1, 0},
                                     ColumnOrder{2, 3, 1, 0}}) {
        const std::vector<PaddedLines>& moved = columns.inOrder(order);
        const char* first[] = {"a", "b", "", "d"};
        for (std::size_t i = 0; i < order.size(); ++i)
            EXPECT_EQ(moved[i].line(0), first[order[i]]);
        EXPECT_EQ(moved[positionIn(order, 1)].count(), 2);
    }
}

// ---- Every order against plain concatenation ----

struct Case {
    const char* name;
    std::vector<Lines> columns;
    RowFormat format;
};

RowFormat lines(std::vector<MatchType> matches = {}, bool negative = false, std::string separator = " ")
{
    RowFormat f;
    f.matches = std::move(matches);
    f.negative = negative;
    f.line.separator = std::move(separator);
    return f;
}

RowFormat file(FileFormat kind, std::string group, std::optional<std::size_t> column, std::vector<MatchType> matches,
               bool negative = false, bool header = true)
{
    RowFormat f;
    f.file = kind;
    f.campaign = "Spring, \"big\"";
    f.adGroup = std::move(group);
    f.adGroupColumn = column;
    f.matches = std::move(matches);
    f.negative = negative;
    f.header = header;
    f.line.lineEnd = "\n";
    return f;
}

RowFormat withCampaigns(RowFormat f, std::size_t column)
{
    f.campaign.clear();
    f.campaignColumn = column;
    return f;
}

RowFormat withValues(RowFormat f)
{
    f.bid = "0.35";
    f.finalUrl = "http://example.com/{lpurl}";
    f.status = KeywordStatus::Paused;
    return f;
}

std::vector<Case> cases()
{
    using M = MatchType;
    return {
        {"NoColumns", {}, lines()},
        {"OneColumn", {{"a", "", "b c"}}, lines()},
        {"TwoColumnsTwoTypes", {{"a", "b"}, {"x", "yy", ""}}, lines({M::Phrase, M::Exact}, false, "+")},
        {"ThreeColumnsGoogleGroupsFromTheMiddle",
         {{"red", "", "a,b"}, {"g1", "g \"2\""}, {"", "car"}},
         file(FileFormat::GoogleAds, "", 1, {M::Broad, M::Phrase, M::Exact})},
        {"ThreeColumnsGoogleCampaignNegativesNoHeader",
         {{"red", ""}, {"x"}, {"", "car", "q\"q"}},
         file(FileFormat::GoogleAds, "", std::nullopt, {M::Exact}, true, false)},
        {"FourColumnsMicrosoftFixedGroup",
         {{"a", ""}, {"b"}, {"", "c"}, {"d", "e"}},
         file(FileFormat::MicrosoftAds, "G", std::nullopt, {M::Exact, M::Phrase})},
        {"FiveColumnsLines", {{"a", ""}, {"b", "bb"}, {"", "c"}, {"d"}, {"e", "", "f"}}, lines({}, false, "-")},
        {"FiveColumnsGoogleGroupsFromTheLast",
         {{"a", ""}, {"b", "bb"}, {"", "c"}, {"d"}, {"e1", "e2"}},
         file(FileFormat::GoogleAds, "", 4, {M::Broad, M::Exact})},
        {"ThreeColumnsMicrosoftCampaignsAndGroupsFromColumns",
         {{"c1", "c2", "c1"}, {"", "x"}, {"g1", "g,2"}},
         withValues(withCampaigns(file(FileFormat::MicrosoftAds, "", 2, {M::Exact, M::Phrase}), 0))},
        {"ThreeColumnsGoogleCampaignsFromTheLast",
         {{"a", ""}, {"g1", "g2"}, {"c1", "c\"2\""}},
         withValues(withCampaigns(file(FileFormat::GoogleAds, "", 1, {M::Broad}), 2))},
    };
}

class OrderedRowsTest : public testing::TestWithParam<Case> {};

TEST_P(OrderedRowsTest, OffsetsAndStretchesMatchTheConcatenation)
{
    const Case& c = GetParam();
    const Lines expected = referenceOrdered(c.columns, c.format);
    const OrderedRows rows(paddedColumns(c.columns), c.format);
    const std::size_t total = expected.size();
    ASSERT_EQ(rows.lineCount(), WideCount(total));
    ASSERT_EQ(rows.orderCount(), columnOrderCount(c.columns.size()));
    const std::size_t perOrder = std::max<std::size_t>(1, total / rows.orderCount());

    std::size_t before = 0;
    for (std::size_t n = 0; n <= total; ++n) {
        ASSERT_EQ(rows.bytesBefore(n), WideCount(before)) << "row " << n;
        if (n < total)
            before += expected[n].size();
    }
    // Every stretch of small cases; of large ones, every start with lengths
    // that reach into the next order or two.
    const bool every = total <= 150;
    for (std::size_t first = 0; first <= total; ++first) {
        std::vector<std::size_t> counts;
        if (every) {
            counts.resize(total - first + 1);
            std::iota(counts.begin(), counts.end(), std::size_t{0});
        } else {
            counts = {0, 1, 2, perOrder - 1, perOrder, perOrder + 1, 2 * perOrder + 1};
        }
        for (std::size_t count : counts) {
            if (first + count > total)
                continue;
            ASSERT_EQ(formed(rows, first, count), concat(expected, first, first + count))
                << "rows " << first << " + " << count;
        }
    }
    EXPECT_EQ(formed(rows, 0, total), concat(expected));
    EXPECT_THROW(rows.bytesBefore(total + 1), std::out_of_range);
    EXPECT_THROW(rows.form(total, 1, nullptr), std::out_of_range);
}

INSTANTIATE_TEST_SUITE_P(Formats, OrderedRowsTest, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

class OrderedRowsWriteTest : public testing::Test {
protected:
    void TearDown() override { fs::remove(path_); }

    std::string write(const LineSource& rows, const LineRange& range, const WriteOptions& options)
    {
        static const std::atomic<int> never{0};
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0);
        const WriteResult r = writeLines(rows, range, fd, never, options);
        ::close(fd);
        EXPECT_EQ(r.end, RunEnd::Completed);
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path path_ = fs::temp_directory_path() / ("quorlen-orders-" + std::to_string(::getpid()));
};

// Jobs form adjacent blocks in different orders at once, with small blocks
// that cross order boundaries and make orders come and go.
TEST_F(OrderedRowsWriteTest, JobsAcrossOrdersWriteTheConcatenation)
{
    for (const Case& c : cases()) {
        const Lines expected = referenceOrdered(c.columns, c.format);
        const OrderedRows rows(paddedColumns(c.columns), c.format);
        const std::size_t total = expected.size();
        for (const std::size_t blockBytes : {std::size_t{1}, std::size_t{70}, std::size_t{1} << 20})
            for (const unsigned jobs : {1u, 4u}) {
                EXPECT_EQ(write(rows, {0, total}, {jobs, blockBytes}), concat(expected)) << c.name << " " << blockBytes;
                EXPECT_EQ(write(rows, {total / 3, total / 2}, {jobs, blockBytes}),
                          concat(expected, total / 3, total / 3 + total / 2))
                    << c.name << " " << blockBytes;
            }
    }
}

// One order, or none to make: the row sequence itself.
TEST(OrderedRowsOneOrderTest, IsTheRowSequence)
{
    RowFormat f = file(FileFormat::MicrosoftAds, "", 0, {MatchType::Phrase});
    for (const std::vector<Lines>& columns : {std::vector<Lines>{}, std::vector<Lines>{{"a", "b"}}}) {
        if (columns.empty())
            f = lines();
        const OrderedRows ordered(paddedColumns(columns), f);
        const RowSequence given(paddedColumns(columns), f);
        ASSERT_EQ(ordered.lineCount(), given.lineCount());
        EXPECT_EQ(ordered.orderCount(), 1u);
        EXPECT_EQ(formed(ordered, 0, ordered.lineCount().low64()), given.lines(0, given.lineCount().low64()));
    }
}

TEST(OrderedRowsRefusalTest, FormatsThatCannotBeWrittenThrowAtOnce)
{
    const auto columns = paddedColumns({{"a", ""}, {"", "b"}});
    EXPECT_THROW(OrderedRows(columns, file(FileFormat::GoogleAds, "g", std::nullopt, {})), FormatError);
    EXPECT_THROW(OrderedRows(columns, file(FileFormat::GoogleAds, "", 1, {})), FormatError);
    EXPECT_THROW(OrderedRows(columns, file(FileFormat::GoogleAds, "", 2, {})), FormatError);
    EXPECT_THROW(OrderedRows({}, lines({}, true)), FormatError);
}

// Five lists of 10,000 without an empty line: 120 orders of 10^20 rows
// each; every order's rows are that order's row sequence, the header once.
TEST(OrderedRowsSizeTest, HugeOrdersCountExactly)
{
    std::vector<PaddedLines> columns(5);
    for (std::size_t j = 0; j < columns.size(); ++j)
        for (int i = 0; i < 10000; ++i)
            columns[j].append(i == 0 ? std::string(j + 1, static_cast<char>('a' + j)) : "z");
    const RowFormat f = file(FileFormat::GoogleAds, "", 2, {});
    const OrderedRows rows(columns, f);
    const WideCount perOrder = *WideCount::parse("100000000000000000000");
    EXPECT_EQ(rows.lineCount().toString(), "12000000000000000000000");
    for (const std::uint64_t order : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{119}})
        EXPECT_EQ(rows.rowsOfOrder(order), perOrder) << "no empty line: every order writes every row";

    RowFormat headless = f;
    headless.header = false;
    const RowSequence givenOrder(columns, headless);
    const WideCount bytesPerOrder = givenOrder.bytesBefore(perOrder);
    const std::string header = "Campaign,Ad group,Keyword,Criterion Type\n";
    // An order's rows on their own, the ad groups from the same list.
    const auto rowsOfOrder = [&](std::uint64_t order) {
        const ColumnOrder o = columnOrder(5, order);
        std::vector<PaddedLines> ordered;
        for (std::size_t given : o)
            ordered.push_back(columns[given]);
        RowFormat g = headless;
        g.adGroupColumn = positionIn(o, 2);
        return RowSequence(ordered, g);
    };
    for (const std::uint64_t order : {std::uint64_t{1}, std::uint64_t{7}, std::uint64_t{119}}) {
        const RowSequence expected = rowsOfOrder(order);
        const WideCount start = WideCount(order) * perOrder;
        EXPECT_EQ(rows.bytesBefore(start), WideCount(header.size()) + WideCount(order) * bytesPerOrder);
        // The first rows of the order, the last ones of the order before, and
        // a row deep inside.
        EXPECT_EQ(formed(rows, start - WideCount(2), 4),
                  rowsOfOrder(order - 1).lines(perOrder - WideCount(2), 2)
                      + expected.lines(0, 2));
        const WideCount deep = *WideCount::parse("31415926535897932384");
        EXPECT_EQ(formed(rows, start + deep, 3), expected.lines(deep, 3));
        EXPECT_EQ(rows.bytesBefore(start + deep), rows.bytesBefore(start) + expected.bytesBefore(deep));
    }
    EXPECT_EQ(rows.bytesBefore(rows.lineCount()), WideCount(header.size()) + WideCount(120) * bytesPerOrder);
    EXPECT_EQ(formed(rows, 0, 1).substr(0, header.size()), header);
}

} // namespace
} // namespace quorlen
