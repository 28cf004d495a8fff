#include "engine/limits/keyword_limits.h"

#include "tests/engine/support/limit_reference.h"
#include "tests/engine/support/sequence_reference.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorlen {
namespace {

using testing_support::Lines;
using testing_support::paddedColumns;

using testing_support::times;

// Every keyword formed and measured.
std::vector<LimitCounts> referencePerKeyword(const std::vector<Lines>& columns, const std::string& separator)
{
    LineFormat format;
    format.separator = separator;
    format.lineEnd.clear();
    std::vector<LimitCounts> out;
    for (const std::string& keyword : testing_support::referenceLines(columns, format))
        out.push_back(testing_support::plainLimitCounts(keyword));
    return out;
}

LimitCounts sum(const std::vector<LimitCounts>& each, std::size_t from, std::size_t to)
{
    LimitCounts total;
    for (std::size_t i = from; i < to; ++i) {
        total.keywords += each[i].keywords;
        total.over80Chars += each[i].over80Chars;
        total.over10Words += each[i].over10Words;
        total.overGoogle += each[i].overGoogle;
        total.over100Chars += each[i].over100Chars;
        total.refusedByGoogle += each[i].refusedByGoogle;
        total.breakingAny += each[i].breakingAny;
    }
    return total;
}

// Lines near every limit: lengths around 80 and 100 characters after a join
// or two, word counts around 10, multi-byte and invalid bytes, blanks and
// tabs at either end, empty lines, characters Google refuses, alone and in
// long or wordy lines.
const Lines& pool()
{
    static const Lines lines = {
        "",
        "",
        "a",
        "\xC3\xA9t\xC3\xA9",
        "\xE6\x97\xA5\xE6\x9C\xAC",
        "x\xFFy",
        "\xE6\x97",
        "\tlead tab",
        "trail space ",
        " ",
        "one two three",
        "a b c d e",
        "w w w w w w",
        "a b c d e f g h i j k",
        times("x", 30),
        times("x", 39),
        times("x", 40),
        times("y", 41),
        times("\xC3\xA9", 40),
        times("\xE6\x97\xA5", 49) + " x",
        times("z", 50),
        times("z", 79),
        times("z", 80),
        times("\xFF", 81),
        times("q", 99),
        times("q", 100),
        times("q", 101),
        times("ab ", 4) + times("\xC3\xA9", 30),
        "a,b",
        "@",
        times("r", 85) + "!",
        "(1 2 3 4 5 6 7 8 9 10 11)",
    };
    return lines;
}

std::vector<Lines> randomColumns(std::mt19937& rng, int columns, int maxLines)
{
    std::uniform_int_distribution<int> lineCount(1, maxLines);
    std::uniform_int_distribution<std::size_t> pick(0, pool().size() - 1);
    std::vector<Lines> out(static_cast<std::size_t>(columns));
    for (Lines& column : out) {
        const int n = lineCount(rng);
        for (int i = 0; i < n; ++i)
            column.push_back(pool()[pick(rng)]);
    }
    return out;
}

const std::vector<std::string> kSeparators = {" ", "-", "", " + ", "\t", "a b c d e f g h i j k " + times("s", 60), " | "};

std::string separatorName(const std::string& separator)
{
    if (separator == " ")
        return "Space";
    if (separator == "-")
        return "Dash";
    if (separator.empty())
        return "Empty";
    if (separator == " + ")
        return "SpacedPlus";
    if (separator == "\t")
        return "Tab";
    if (separator == " | ")
        return "RefusedBar";
    return "Long";
}

class WholeRun : public testing::TestWithParam<std::tuple<std::string, int>> {};

TEST_P(WholeRun, MatchesEveryKeywordFormed)
{
    const auto& [separator, columnCount] = GetParam();
    std::mt19937 rng(static_cast<std::uint32_t>(columnCount * 7919 + static_cast<int>(separator.size())));
    const int maxLines = columnCount <= 2 ? 12 : columnCount == 3 ? 7 : 4;
    for (int trial = 0; trial < 25; ++trial) {
        const std::vector<Lines> columns = randomColumns(rng, columnCount, maxLines);
        const std::vector<LimitCounts> each = referencePerKeyword(columns, separator);
        EXPECT_EQ(countLimitBreaks(paddedColumns(columns), separator), sum(each, 0, each.size()))
            << "trial " << trial;
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, WholeRun, testing::Combine(testing::ValuesIn(kSeparators), testing::Range(1, 6)),
                         [](const auto& row) {
                             return separatorName(std::get<0>(row.param)) + "_" + std::to_string(std::get<1>(row.param))
                                 + "Columns";
                         });

class Selection : public testing::TestWithParam<std::string> {};

TEST_P(Selection, EveryStretchMatchesItsKeywords)
{
    const std::string& separator = GetParam();
    std::mt19937 rng(5u + static_cast<std::uint32_t>(separator.size()));
    std::vector<std::vector<Lines>> cases;
    for (int columnCount = 1; columnCount <= 5; ++columnCount)
        cases.push_back(randomColumns(rng, columnCount, columnCount <= 3 ? 4 : 2));
    // Empty lines below a digit behind a non-empty part, where a separator
    // would count if it were added.
    cases.push_back({{times("x", 40), times("y", 40) + " "}, {"", "a b c d e", times("z", 40)}, {"", "f g h i j"}});
    for (const std::vector<Lines>& columns : cases) {
        const std::size_t columnCount = columns.size();
        const std::vector<LimitCounts> each = referencePerKeyword(columns, separator);
        const KeywordLimits limits(paddedColumns(columns), separator);
        ASSERT_EQ(limits.keywordCount(), WideCount(each.size()));
        for (std::size_t first = 0; first <= each.size(); ++first) {
            for (std::size_t count = 0; first + count <= each.size(); ++count) {
                ASSERT_EQ(limits.counts(first, count), sum(each, first, first + count))
                    << columnCount << " columns, first " << first << ", count " << count;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Separators, Selection, testing::ValuesIn(kSeparators),
                         [](const auto& row) { return separatorName(row.param); });

struct Case {
    const char* name;
    std::vector<Lines> columns;
    std::string separator;
    LimitCounts counts;
};

class KnownRun : public testing::TestWithParam<Case> {};

TEST_P(KnownRun, CountsAsTheLimitsRead)
{
    const Case& c = GetParam();
    EXPECT_EQ(countLimitBreaks(paddedColumns(c.columns), c.separator), c.counts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KnownRun,
    testing::Values(
        Case{"NoColumnsIsOneEmptyKeyword", {}, " ", {1, 0, 0, 0, 0, 0, 0}},
        Case{"EmptyKeywordBreaksNothing", {{""}, {""}}, " ", {1, 0, 0, 0, 0, 0, 0}},
        Case{"EightyCharsIsAllowed", {{times("x", 79)}, {"", "y"}}, "", {2, 0, 0, 0, 0, 0, 0}},
        Case{"SeparatorMakesEightyOne", {{times("x", 79)}, {"", "y"}}, "-", {2, 1, 0, 1, 0, 0, 1}},
        Case{"EmptyPartTakesNoSeparator", {{times("x", 80)}, {""}, {""}}, "--", {1, 0, 0, 0, 0, 0, 0}},
        Case{"MultiByteIsOneChar", {{times("\xC3\xA9", 81), times("\xC3\xA9", 80)}}, " ", {2, 1, 0, 1, 0, 0, 1}},
        Case{"InvalidByteIsOneChar", {{times("\xFF", 101), times("\xFF", 100)}}, " ", {2, 2, 0, 2, 1, 0, 2}},
        Case{"SpaceSeparatorAddsWords", {{"a b c d e"}, {"f g h i j", "f g h i j k"}}, " ", {2, 0, 1, 1, 0, 0, 1}},
        Case{"DashMergesWords", {{"a b c d e"}, {"f g h i j", "f g h i j k"}}, "-", {2, 0, 0, 0, 0, 0, 0}},
        Case{"EmptySeparatorMergesWords", {{"a b c d e"}, {"f g h i j k", "\tf g h i j k"}}, "", {2, 0, 1, 1, 0, 0, 1}},
        Case{"SpacedSeparatorIsAWord", {{"a b c d e"}, {"f g h i j"}}, " + ", {1, 0, 1, 1, 0, 0, 1}},
        Case{"TabsSplitWords", {{"a\tb\tc\td\te\tf\tg\th\ti\tj\tk"}}, " ", {1, 0, 1, 1, 0, 0, 1}},
        Case{"LongAndWordy", {{times("x ", 50) + "x"}}, " ", {1, 1, 1, 1, 1, 0, 1}},
        Case{"OnePartRefusedRefusesItsKeywords", {{"a", "b,c"}, {"d", "e", "f"}}, " ", {6, 0, 0, 0, 0, 3, 3}},
        Case{"RefusedAndLongCountOnceInAny", {{times("x", 85), "x@y"}, {"", "z"}}, " ", {4, 2, 0, 2, 0, 2, 4}},
        Case{"RefusedSeparatorOnlyBetweenTwoParts", {{"a", ""}, {"", "b"}}, ";", {4, 0, 0, 0, 0, 1, 1}}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// Five columns of 10,000 lines: 5,000 "a b c" (5 characters, 3 words), then
// 5,000 words of 20 letters. With k long parts a keyword has 15k + 29
// characters and 15 - 2k words, so it breaks 80 characters for k >= 4, 10
// words for k <= 2 and 100 characters for k = 5; each k comes in
// C(5, k) * 5000^5 keywords, 32 * 5000^5 = 10^20 in all.
class HugeRun : public testing::Test {
protected:
    static std::vector<PaddedLines> columns()
    {
        Lines column(5000, "a b c");
        column.insert(column.end(), 5000, times("l", 20));
        return paddedColumns(std::vector<Lines>(5, column));
    }
    static WideCount of5000Pow(int power, std::uint64_t times)
    {
        WideCount n(times);
        for (int i = 0; i < power; ++i)
            n *= WideCount(5000);
        return n;
    }
};

TEST_F(HugeRun, WholeRun)
{
    const LimitCounts counts = countLimitBreaks(columns(), " ");
    EXPECT_EQ(counts.keywords, *WideCount::parse("100000000000000000000"));
    EXPECT_EQ(counts, (LimitCounts{of5000Pow(5, 32), of5000Pow(5, 1 + 5), of5000Pow(5, 1 + 5 + 10),
                                   of5000Pow(5, 22), of5000Pow(5, 1), 0, of5000Pow(5, 22)}));
}

TEST_F(HugeRun, Selections)
{
    const KeywordLimits limits(columns(), " ");
    const WideCount perFirstLine = of5000Pow(4, 16); // 10^16 keywords share a first part
    // The first part short: k counts the other four's long parts.
    EXPECT_EQ(limits.counts(0, perFirstLine),
              (LimitCounts{perFirstLine, of5000Pow(4, 1), of5000Pow(4, 1 + 4 + 6), of5000Pow(4, 12), 0, 0,
                           of5000Pow(4, 12)}));
    // The first part long, the second half of the run.
    const WideCount half = of5000Pow(4, 16 * 5000);
    EXPECT_EQ(limits.counts(half, half),
              (LimitCounts{half, of5000Pow(5, 4 + 1), of5000Pow(5, 1 + 4), of5000Pow(5, 10), of5000Pow(5, 1), 0,
                           of5000Pow(5, 10)}));
    // Halves add up to the whole.
    const LimitCounts first = limits.counts(0, half);
    const LimitCounts second = limits.counts(half, half);
    EXPECT_EQ(first.overGoogle + second.overGoogle, limits.counts().overGoogle);
}

TEST(KeywordLimits, RefusesWhatNoRunHas)
{
    const std::vector<PaddedLines> six = paddedColumns(std::vector<Lines>(6, Lines{"a"}));
    EXPECT_THROW(KeywordLimits(six, " "), std::invalid_argument);
    const std::vector<PaddedLines> empty = paddedColumns({{"a"}, {}});
    EXPECT_THROW(KeywordLimits(empty, " "), std::invalid_argument);

    const KeywordLimits limits(paddedColumns({{"a", "b"}, {"c", "d", "e"}}), " ");
    EXPECT_EQ(limits.counts(6, 0), LimitCounts{});
    EXPECT_THROW(limits.counts(6, 1), std::out_of_range);
    EXPECT_THROW(limits.counts(7, 0), std::out_of_range);
    EXPECT_THROW(limits.counts(2, 5), std::out_of_range);
}

} // namespace
} // namespace quorlen
