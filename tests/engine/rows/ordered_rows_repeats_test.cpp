#include "engine/rows/ordered_rows.h"
#include "engine/rows/row_source.h"
#include "engine/core/memory_size.h"
#include "tests/engine/support/order_reference.h"
#include "tests/engine/support/reference_stride.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace quorlen {
namespace {

using namespace testing_support;

std::string formed(const LineSource& rows, const WideCount& first, std::uint64_t count)
{
    std::string out(heldSize(rows.bytesOf({first, WideCount(count)}).low64()) + kLinePadding, '\0');
    char* end = rows.form(first, count, out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

// The example the option was made for: "cheap" or nothing, "red" or
// nothing, "shoes". Six orders of four combinations, of which 11 keywords
// differ: "shoes" alone once, each pair in both of its orders once.
TEST(OrderedRowsRepeatsTest, EachKeywordOnceInTheFirstOrderThatFormsIt)
{
    RowFormat f;
    f.matches = {MatchType::Exact};
    f.line.lineEnd = "\n";
    const auto rows = makeRowSource(paddedColumns({{"cheap", ""}, {"red", ""}, {"shoes"}}), f, ColumnOrders::All);
    EXPECT_EQ(formed(*rows, 0, rows->lineCount().low64()),
              "[cheap red shoes]\n[cheap shoes]\n[red shoes]\n[shoes]\n" // cheap red shoes
              "[cheap shoes red]\n[shoes red]\n"                         // cheap shoes red
              "[red cheap shoes]\n"                                      // red cheap shoes
              "[red shoes cheap]\n[shoes cheap]\n"                       // red shoes cheap
              "[shoes cheap red]\n"                                      // shoes cheap red
              "[shoes red cheap]\n");                                    // shoes red cheap
    EXPECT_EQ(rows->lineCount(), WideCount(11));
}

// ---- Every order of k = 1..5 lists against the slow reference ----

enum class Empties { None, Some, Every, Lone };

// k lists of distinct lines (three each, two for five lists): no empty
// line, one in every other list (the first has none), one in every list,
// or one in every list and a last list that is nothing but an empty line.
std::vector<Lines> listsOf(std::size_t k, Empties empties)
{
    const std::size_t n = k == 5 ? 2 : 3;
    std::vector<Lines> lists;
    for (std::size_t j = 0; j < k; ++j) {
        Lines lines;
        for (std::size_t i = 0; i < n; ++i)
            lines.push_back(std::string(1 + (i + j) % 3, static_cast<char>('a' + j)));
        const bool withEmpty = empties == Empties::Every || empties == Empties::Lone || (empties == Empties::Some && j % 2 == 1);
        if (withEmpty)
            lines[(j + 1) % n] = "";
        lists.push_back(lines);
    }
    if (empties == Empties::Lone)
        lists.back() = {""};
    return lists;
}

struct Format {
    const char* name;
    RowFormat format;
    bool needsAFullList; // match types: every keyword needs a part; names from a list: no empty line in it
};

std::vector<Format> formats()
{
    std::vector<Format> out;
    RowFormat bare;
    bare.line = {"+", "<", ">", "\n"};
    out.push_back({"BareLines", bare, false});
    RowFormat marked;
    marked.matches = {MatchType::Phrase, MatchType::Exact};
    marked.negative = true;
    out.push_back({"NegativePhraseExact", marked, true});
    RowFormat google;
    google.file = FileFormat::GoogleAds;
    google.campaign = "C";
    google.adGroupColumn = 0;
    google.matches = {MatchType::Broad, MatchType::Exact};
    out.push_back({"GoogleGroupsFromTheFirst", google, true});
    RowFormat microsoft;
    microsoft.file = FileFormat::MicrosoftAds;
    microsoft.campaign = "C";
    microsoft.adGroup = "G\"1";
    microsoft.line.separator = "\"";
    out.push_back({"MicrosoftQuotedSeparator", microsoft, true});
    // Names from the first list wherever it stands, and the values every
    // row carries: the head's Ad Group records and each row's constant bytes.
    RowFormat microsoftCampaigns;
    microsoftCampaigns.file = FileFormat::MicrosoftAds;
    microsoftCampaigns.campaignColumn = 0;
    microsoftCampaigns.adGroup = "G";
    microsoftCampaigns.matches = {MatchType::Exact, MatchType::Phrase};
    microsoftCampaigns.bid = "1.5";
    microsoftCampaigns.finalUrl = "https://example.com/a,b";
    microsoftCampaigns.status = KeywordStatus::Paused;
    out.push_back({"MicrosoftCampaignsFromTheFirstWithValues", microsoftCampaigns, true});
    RowFormat googleBoth = google;
    googleBoth.campaign.clear();
    googleBoth.campaignColumn = 0;
    googleBoth.bid = "0.05";
    googleBoth.status = KeywordStatus::Enabled;
    out.push_back({"GoogleCampaignsAndGroupsFromTheFirstWithValues", googleBoth, true});
    return out;
}

TEST(OrderedRowsRepeatsTest, EveryRowOffsetAndStretchMatchesTheReference)
{
    std::mt19937_64 random(20);
    for (std::size_t k = 1; k <= 5; ++k)
        for (const Empties empties : {Empties::None, Empties::Some, Empties::Every, Empties::Lone})
            for (const Format& f : formats()) {
                if (f.needsAFullList && (empties == Empties::Every || empties == Empties::Lone))
                    continue;
                const std::vector<Lines> lists = listsOf(k, empties);
                const std::string name = std::string(f.name) + ", " + std::to_string(k) + " lists, empties "
                                         + std::to_string(static_cast<int>(empties));
                const Lines expected = referenceOrdered(lists, f.format);
                const OrderedRows rows(paddedColumns(lists), f.format);
                const std::size_t total = expected.size();
                ASSERT_EQ(rows.lineCount(), WideCount(total)) << name;
                std::size_t before = 0;
                for (std::size_t n = 0; n <= total; ++n) {
                    if (sampled(n, total + 1)) {
                        ASSERT_EQ(rows.bytesBefore(n), WideCount(before)) << name << ", row " << n;
                    }
                    if (n < total)
                        before += expected[n].size();
                }
                ASSERT_EQ(formed(rows, 0, total), concat(expected)) << name;
                // Stretches from anywhere, short ones and ones across orders;
                // a sample draws the same stretches and checks some of them.
                constexpr int stretches = 200;
                for (int i = 0; i < stretches; ++i) {
                    const std::size_t first = random() % (total + 1);
                    const std::size_t most = total - first;
                    const std::size_t count = i % 2 == 0 ? random() % (std::min<std::size_t>(most, 5) + 1)
                                                         : random() % (most + 1);
                    if (!sampled(static_cast<std::size_t>(i), stretches))
                        continue;
                    ASSERT_EQ(formed(rows, first, count), concat(expected, first, first + count))
                        << name << ", rows " << first << " + " << count;
                }
            }
}

// ---- Huge lists ----

// Five lists of 10,000 whose first line is empty, as bare lines (match
// types refuse the empty keyword). The last order (lists 5 4 3 2 1) writes
// only the keywords of five parts: its rows are those of the lists without
// their empty lines in that order. The counts are arithmetic: each set S of
// non-empty lists writes its 9,999^|S| combinations once for each of its
// |S|! orders.
TEST(OrderedRowsRepeatsTest, HugeListsWithEmptyLinesCountAndFormExactly)
{
    std::vector<PaddedLines> lists(5);
    std::vector<PaddedLines> full(5);
    for (std::size_t j = 0; j < lists.size(); ++j) {
        lists[j].append("");
        for (int i = 1; i < 10000; ++i) {
            const std::string line = std::string(1 + j, static_cast<char>('a' + j)) + std::to_string(i);
            lists[j].append(line);
            full[j].append(line);
        }
    }
    RowFormat f;
    f.line.lineEnd = "\n";
    const OrderedRows rows(lists, f);
    WideCount expected;
    for (std::uint64_t size = 0, choose = 1, orders = 1; size <= 5; ++size) {
        WideCount power(1);
        for (std::uint64_t i = 0; i < size; ++i)
            power *= WideCount(9999);
        expected += WideCount(choose * orders) * power;
        choose = choose * (5 - size) / (size + 1);
        orders *= size + 1;
    }
    EXPECT_EQ(rows.lineCount(), expected);

    const ColumnOrder last = columnOrder(5, 119);
    std::vector<PaddedLines> ordered;
    for (std::size_t given : last)
        ordered.push_back(full[given]);
    const RowSequence lastRows(ordered, f);
    ASSERT_EQ(rows.rowsOfOrder(119), lastRows.lineCount());
    const WideCount start = rows.lineCount() - rows.rowsOfOrder(119);
    const WideCount deep = *WideCount::parse("31415926535897932384");
    // The rows of the last keyword whose first parts are lines 1, 1, 9,999
    // and 9,999, and the first of the next: between them, 10,000 stretches
    // with an empty third part, kept nowhere in this order.
    const WideCount gap = WideCount(9999) * WideCount(9999) * WideCount(9999) - WideCount(1);
    for (const WideCount& row : {WideCount(0), WideCount(1), deep, gap, lastRows.lineCount() - WideCount(3)}) {
        EXPECT_EQ(formed(rows, start + row, 3), lastRows.lines(row, 3)) << row.toString();
        EXPECT_EQ(rows.bytesBefore(start + row + WideCount(3)) - rows.bytesBefore(start + row), lastRows.bytesOf({row, 3}));
    }
    EXPECT_EQ(rows.bytesBefore(rows.lineCount()) - rows.bytesBefore(start), lastRows.bytesOf({0, lastRows.lineCount()}));
}

} // namespace
} // namespace quorlen
