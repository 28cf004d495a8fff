#include "engine/lists/tidy_rules.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_set>
#include <vector>

namespace quorlen {
namespace {

using Lines = std::vector<std::string>;
using namespace std::string_literals;

PaddedLines padded(const Lines& lines)
{
    PaddedLines out;
    for (const auto& line : lines)
        out.append(line);
    return out;
}

Lines linesOf(const PaddedLines& lines)
{
    Lines out;
    for (std::int32_t i = 0; i < lines.count(); ++i)
        out.emplace_back(lines.line(i));
    return out;
}

constexpr TidyRules kNone{};
constexpr TidyRules kTrim{true, false, false};
constexpr TidyRules kLower{false, true, false};
constexpr TidyRules kUnique{false, false, true};
constexpr TidyRules kTrimUnique{true, false, true};
constexpr TidyRules kLowerUnique{false, true, true};
constexpr TidyRules kAll{true, true, true};

struct Case {
    const char* name;
    Lines lines;
    TidyRules rules;
    Lines tidied;
    TidyCounts counts;
};

class TidyRulesTest : public testing::TestWithParam<Case> {};

TEST_P(TidyRulesTest, TidiesAndCountsWhatChanged)
{
    const Case& c = GetParam();
    const TidiedLines result = tidyLines(padded(c.lines), c.rules);
    EXPECT_EQ(linesOf(result.lines), c.tidied);
    EXPECT_EQ(result.counts, c.counts);
    // The padding the run reads past a line's end is there after tidying.
    if (result.lines.count() > 0) {
        const std::string_view last = result.lines.line(result.lines.count() - 1);
        EXPECT_EQ(std::string_view(last.data() + last.size(), kLinePadding), std::string(kLinePadding, '\0'));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TidyRulesTest,
    testing::Values(
        Case{"NoRulesChangeNothing", {" A ", "A ", "", "\xFF"}, kNone, {" A ", "A ", "", "\xFF"}, {}},
        Case{"EmptyList", {}, kAll, {}, {}},
        Case{"TrimLeavesTidyLinesAlone", {"a", "red car", ""}, kTrim, {"a", "red car", ""}, {}},
        Case{"TrimEnds", {"  a", "b\t", " \t c \t "}, kTrim, {"a", "b", "c"}, {3, 0, 0}},
        Case{"TrimInnerRunsOfSpacesAndTabs",
             {"a  b", "a\tb", "a \t b", "a b", "a b  c\t\td"},
             kTrim,
             {"a b", "a b", "a b", "a b", "a b c d"},
             {4, 0, 0}},
        Case{"TrimBlankLinesBecomeEmpty", {" ", "\t\t", ""}, kTrim, {"", "", ""}, {2, 0, 0}},
        Case{"TrimOnlySpacesAndTabs",
             {"a\xC2\xA0" "b", "a\vb", "\x0C" "a"},
             kTrim,
             {"a\xC2\xA0" "b", "a\vb", "\x0C" "a"},
             {}},
        Case{"TrimAroundBytesThatAreNotUtf8", {" \xFF  \xFE "}, kTrim, {"\xFF \xFE"}, {1, 0, 0}},
        Case{"LowerAscii", {"Red CAR", "red car", "42-B"}, kLower, {"red car", "red car", "42-b"}, {0, 2, 0}},
        Case{"LowerLatinAndGreek",
             {"ÉCOLE", "Ärger", "ẞ", "ΣΟΦΙΑ", "école"},
             kLower,
             {"école", "ärger", "ß", "σοφια", "école"},
             {0, 4, 0}},
        // Simple mappings: dotted capital I loses its dot, as in Turkish,
        // and dotless I becomes i, as everywhere but Turkish.
        Case{"LowerTurkishCapitals", {"İSTANBUL", "ISPARTA", "ıĞDIR"}, kLower, {"istanbul", "isparta", "ığdir"}, {0, 3, 0}},
        // A lower-case letter may take more bytes than its capital.
        Case{"LowerChangesByteLength", {"Ⱥ", "İ", "K"}, kLower, {"ⱥ", "i", "k"}, {0, 3, 0}},
        Case{"LowerKeepsCombiningMarks",
             {"E\xCC\x81" "COLE", "e\xCC\x81" "cole"},
             kLower,
             {"e\xCC\x81" "cole", "e\xCC\x81" "cole"},
             {0, 1, 0}},
        Case{"LowerKeepsBytesThatAreNotUtf8",
             {"AB\xFF\xC3", "\xC3(Z", "\xED\xA0\x80X", "\xC0\x80Q", "\xC9" "COLE", "\xF4\x90\x80\x80" "A"},
             kLower,
             {"ab\xFF\xC3", "\xC3(z", "\xED\xA0\x80x", "\xC0\x80q", "\xC9" "cole", "\xF4\x90\x80\x80" "a"},
             {0, 6, 0}},
        Case{"LowerLeavesNonLetters", {"\xFF\xFE", "123 ☃", ""}, kLower, {"\xFF\xFE", "123 ☃", ""}, {}},
        Case{"UniqueFirstKeepsItsPlace", {"b", "a", "b", "c", "a", "b"}, kUnique, {"b", "a", "c"}, {0, 0, 3}},
        Case{"UniqueKeepsOneEmptyLine", {"", "a", "", "b", ""}, kUnique, {"", "a", "b"}, {0, 0, 2}},
        Case{"UniqueComparesBytes",
             {"a", "A", "a ", "\xFF", "\xFF", "a\0b"s, "a\0c"s, "a\0b"s},
             kUnique,
             {"a", "A", "a ", "\xFF", "a\0b"s, "a\0c"s},
             {0, 0, 2}},
        // No normalisation: precomposed and combining accents differ.
        Case{"UniqueKeepsBothFormsOfAnAccent", {"école", "e\xCC\x81" "cole"}, kUnique, {"école", "e\xCC\x81" "cole"}, {}},
        Case{"DuplicatesAfterTrim",
             {"red car", " red  car", "red\tcar ", "blue"},
             kTrimUnique,
             {"red car", "blue"},
             {2, 0, 2}},
        Case{"DuplicatesAfterLower",
             {"Red Car", "RED CAR", "red car", "İSTANBUL", "istanbul"},
             kLowerUnique,
             {"red car", "istanbul"},
             {0, 3, 3}},
        Case{"AllRulesInOrder",
             {"  Red   Car ", "red car", "\t", "", "İstanbul", "ISTANBUL", "\xFF X"},
             kAll,
             {"red car", "", "istanbul", "\xFF x"},
             {2, 4, 3}}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// Many lines and many repeats: the table's probing, wrapping and byte
// compares against a plain set.
TEST(TidyRulesUnique, DropsWhatASetHasSeen)
{
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> length(0, 4);
    std::uniform_int_distribution<int> letter('a', 'e');
    Lines lines;
    for (int i = 0; i < 50000; ++i) {
        std::string line(static_cast<std::size_t>(length(rng)), ' ');
        for (char& c : line)
            c = static_cast<char>(letter(rng));
        lines.push_back(line);
    }
    Lines expected;
    std::unordered_set<std::string> seen;
    for (const auto& line : lines) {
        if (seen.insert(line).second)
            expected.push_back(line);
    }

    const TidiedLines result = tidyLines(padded(lines), kUnique);
    EXPECT_EQ(linesOf(result.lines), expected);
    EXPECT_EQ(result.counts.dropped, lines.size() - expected.size());
}

TEST(TidyRulesCounts, SayWhetherAnythingChanged)
{
    EXPECT_FALSE(TidyCounts{}.any());
    EXPECT_TRUE((TidyCounts{0, 0, 1}.any()));
    EXPECT_FALSE(TidyRules{}.any());
    EXPECT_EQ(TidyRules::all(), kAll);
}

} // namespace
} // namespace quorlen
