#include "engine/lists/tidy_rules.h"
#include "engine/lists/utf8.h"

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
constexpr TidyRules kTrim{.trim = true};
constexpr TidyRules kLower{.lower = true};
constexpr TidyRules kUnique{.unique = true};
constexpr TidyRules kTrimUnique{.trim = true, .unique = true};
constexpr TidyRules kLowerUnique{.lower = true, .unique = true};
constexpr TidyRules kAll{.trim = true, .lower = true, .unique = true};
constexpr TidyRules kNotation{.notation = true};
constexpr TidyRules kNotationTrim{.notation = true, .trim = true};
constexpr TidyRules kPlatformUnique{.platformUnique = true};

struct Case {
    const char* name;
    Lines lines;
    TidyRules rules;
    Lines tidied;
    TidyCounts counts;
};

// A failing row is named, not dumped as bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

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
        Case{"TrimUnicodeSpaces",
             {"\u00A0a\u3000", "a\u2003b", "a \u202F\tb", "\u1680a\u2000\u200A\u205Fb\u2007"},
             kTrim,
             {"a", "a b", "a b", "a b"},
             {4, 0, 0}},
        Case{"TrimRemovesZeroWidthCharacters",
             {"red\u200Bcar", "\u200C\u200Da\u2060", "a \uFEFF b", "a\u200B b", "\uFEFF", "\u200B \u200B"},
             kTrim,
             {"redcar", "a", "a b", "a b", "", ""},
             {6, 0, 0}},
        // Joiners spell words and emoji inside a word ("می‌خواهم", a family
        // emoji) and join nothing at its ends or beside a space.
        Case{"TrimKeepsJoinersInsideAWord",
             {"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645", "\U0001F468\u200D\U0001F469\u200D\U0001F467",
              "a\u200C\u200Db"},
             kTrim,
             {"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645", "\U0001F468\u200D\U0001F469\u200D\U0001F467",
              "a\u200C\u200Db"},
             {}},
        Case{"TrimRemovesJoinersAtAWordsEnds",
             {"\u200Ca", "a\u200D", "a\u200C b", "a \u200Db", "\u200C", "a \u200D\u200C b", " \u200Ca\u200Db\u200C "},
             kTrim,
             {"a", "a", "a b", "a b", "", "a b", "a\u200Db"},
             {7, 0, 0}},
        // Vertical tab, form feed, next line, the Mongolian vowel separator
        // (a space no more) and the soft hyphen are no spaces.
        Case{"TrimLeavesOtherInvisibles",
             {"a\vb", "\x0C" "a", "a\u0085", "a\u180Eb", "a\u00AD"},
             kTrim,
             {"a\vb", "\x0C" "a", "a\u0085", "a\u180Eb", "a\u00AD"},
             {}},
        Case{"TrimAroundBytesThatAreNotUtf8", {" \xFF  \xFE "}, kTrim, {"\xFF \xFE"}, {1, 0, 0}},
        // Latin-1's no-break space, and UTF-8 of a space cut short, are no
        // spaces.
        Case{"TrimKeepsSpaceLikeBytesThatAreNotUtf8",
             {"\xA0" "a\xA0", "a\xC2", "\xE3\x80 a", "a\xE2\x80  \xEF\xBB"},
             kTrim,
             {"\xA0" "a\xA0", "a\xC2", "\xE3\x80 a", "a\xE2\x80 \xEF\xBB"},
             {1, 0, 0}},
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
        // A capital sigma ending a word is the final sigma: after a letter
        // with case (marks, apostrophes and full stops between them do not
        // count), and before none.
        Case{"LowerFinalSigma",
             {"ΟΔΟΣ", "Σ", "ΣΑΣ", "ΟΔΟΣ ΚΑΙ ΣΑΣ", "ΑΣ1", "1Σ", "ΑΣ.", "Α.Σ.Α", "ΑΣ\u0301", "ΑΣ\u0301Α", "aΣ", "a'Σ", "\xFFΣ"},
             kLower,
             {"οδος", "σ", "σας", "οδος και σας", "ας1", "1σ", "ας.", "α.σ.α", "ας\u0301", "ασ\u0301α", "aς", "a'ς", "\xFFσ"},
             {0, 13, 0}},
        Case{"LowerLeavesSmallSigmas", {"οδοσ", "σς"}, kLower, {"οδοσ", "σς"}, {}},
        Case{"LowerLeavesNonLetters", {"\xFF\xFE", "123 ☃", ""}, kLower, {"\xFF\xFE", "123 ☃", ""}, {}},
        Case{"UniqueFirstKeepsItsPlace", {"b", "a", "b", "c", "a", "b"}, kUnique, {"b", "a", "c"}, {0, 0, 3}},
        Case{"UniqueKeepsOneEmptyLine", {"", "a", "", "b", ""}, kUnique, {"", "a", "b"}, {0, 0, 2}},
        Case{"UniqueComparesBytes",
             {"a", "A", "a ", "\xFF", "\xFF", "a\0b"s, "a\0c"s, "a\0b"s},
             kUnique,
             {"a", "A", "a ", "\xFF", "a\0b"s, "a\0c"s},
             {0, 0, 2}},
        // Canonical composition: an accent precomposed or combining (Latin,
        // Cyrillic, Greek), marks in either order, a Tamil vowel sign with
        // its letter, Hangul in syllables or letters, and the ohm sign and
        // omega are one each; the line kept is written as it came.
        Case{"UniqueTakesCanonicalFormsAsOne",
             {"cafe\u0301", "caf\u00E9", "cafe", "\u0438\u0306", "\u0439", "\u03AC", "\u03B1\u0301",
              "a\u0323\u0307", "a\u0307\u0323", "\u0B92\u0BD7", "\u0B94", "\uD55C", "\u1112\u1161\u11AB",
              "\uD558\u11AB", "\u2126", "\u03A9"},
             kUnique,
             {"cafe\u0301", "cafe", "\u0438\u0306", "\u03AC", "a\u0323\u0307", "\u0B92\u0BD7", "\uD55C", "\u2126"},
             {0, 0, 8}},
        // Compatibility forms stay apart: a ligature is no pair of letters.
        Case{"UniqueKeepsCompatibilityFormsApart", {"\uFB01", "fi", "\u00B2", "2"}, kUnique, {"\uFB01", "fi", "\u00B2", "2"}, {}},
        Case{"UniqueComparesBytesThatAreNotUtf8",
             {"\xCC", "\xCC", "e\xCC\x81\xFF", "\xC3\xA9\xFF"},
             kUnique,
             {"\xCC", "e\xCC\x81\xFF", "\xC3\xA9\xFF"},
             {0, 0, 1}},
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
        Case{"NotationComesOff",
             {"\"cheap shoes\"", "[used shoes]", "-free", "+cheap +shoes", "-[free shoes]", "- \"free\"",
              " [ used shoes ] ", "cheap +shoes"},
             kNotation,
             {"cheap shoes", "used shoes", "free", "cheap shoes", "free shoes", "free", "used shoes", "cheap shoes"},
             {0, 0, 0, 8}},
        // Text that only looks like notation: a lone quote or bracket, a
        // sign inside a word or standing alone, a line without marks whose
        // blanks are the trim rule's.
        Case{"NotationLeavesOtherText",
             {"12\" pizza", "\"quoted", "size]", "c++", "t-shirt", "a + b", "a +", "++x", " shoes ", "\"", "[]x"},
             kNotation,
             {"12\" pizza", "\"quoted", "size]", "c++", "t-shirt", "a + b", "a +", "++x", " shoes ", "\"", "[]x"},
             {}},
        Case{"NotationEmptiedMarks", {"\"\"", "[ ]", "-"}, kNotation, {"", "", ""}, {0, 0, 0, 3}},
        Case{"NotationThenTrim", {"[ used   shoes ]", "\"a\tb\""}, kNotationTrim, {"used shoes", "a b"}, {2, 0, 0, 2}},
        Case{"PlatformUniqueIgnoresCaseAndBlanks",
             {"Running Shoes", "running shoes", "running  shoes", "ASICS ", "asics", " RUNNING\tSHOES", "runningshoes",
              "\u00C9cole", "e\u0301cole", ""},
             kPlatformUnique,
             {"Running Shoes", "ASICS ", "runningshoes", "\u00C9cole", ""},
             {0, 0, 5}},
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
    std::vector<std::int32_t> given; // where each kept line stood
    std::unordered_set<std::string> seen;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (seen.insert(lines[i]).second) {
            expected.push_back(lines[i]);
            given.push_back(static_cast<std::int32_t>(i));
        }
    }

    const TidiedLines result = tidyLines(padded(lines), kUnique);
    EXPECT_EQ(linesOf(result.lines), expected);
    EXPECT_EQ(result.counts.dropped, lines.size() - expected.size());
    EXPECT_EQ(result.dropped.size(), result.counts.dropped);
    for (std::size_t k = 0; k < given.size(); ++k)
        ASSERT_EQ(lineBeforeTidy(result.dropped, static_cast<std::int32_t>(k)), given[k]) << "kept line " << k;
}

// Each dropped line names the line it repeats, as the list had them.
TEST(TidyRulesUnique, NamesTheLineADroppedOneRepeats)
{
    const TidiedLines result =
        tidyLines(padded({"Nike", "adidas", "nike", "Adidas ", "\u00E9", "NIKE", "E\u0301"}), kPlatformUnique);
    EXPECT_EQ(result.dropped, (std::vector<std::int32_t>{2, 3, 5, 6}));
    EXPECT_EQ(result.repeats, (std::vector<std::int32_t>{0, 1, 0, 4}));
}

// Lines of tokens, some of them one letter in two canonical forms, against
// a set of the lines with that letter in one form: the composed forms the
// table keeps for such lines probe and compare like any other.
TEST(TidyRulesUnique, DropsWhatASetOfComposedFormsHasSeen)
{
    const std::vector<std::string> tokens = {"x", "y", "\u00E9", "e\u0301"};
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> length(0, 5);
    std::uniform_int_distribution<std::size_t> token(0, tokens.size() - 1);
    Lines lines;
    Lines expected;
    std::unordered_set<std::string> seen;
    for (int i = 0; i < 20000; ++i) {
        std::string line;
        std::string composed;
        for (int n = length(rng); n > 0; --n) {
            const std::size_t t = token(rng);
            line += tokens[t];
            composed += tokens[t == 3 ? 2 : t];
        }
        lines.push_back(line);
        if (seen.insert(composed).second)
            expected.push_back(line);
    }

    const TidiedLines result = tidyLines(padded(lines), kUnique);
    EXPECT_EQ(linesOf(result.lines), expected);
}

// Between two letters, every code point of the Basic Multilingual Plane
// (beyond it UTF-8 takes four bytes, and no space does) and the first and
// last past it: trim makes the space separators (category Zs) and the tab
// one space, takes the zero-width characters out, and leaves the rest.
TEST(TidyRulesTrim, TouchesTheSpacesAndZeroWidthCharactersAlone)
{
    const std::unordered_set<char32_t> spaces = {0x09, 0x20, 0xA0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003, 0x2004,
                                                 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A, 0x202F, 0x205F,
                                                 0x3000};
    // The joiners U+200C and U+200D stand inside a word here, and stay.
    const std::unordered_set<char32_t> zeroWidth = {0x200B, 0x2060, 0xFEFF};
    Lines lines;
    Lines expected;
    std::vector<char32_t> codePoints = {0x10000, 0x10FFFF};
    for (char32_t cp = 0; cp <= 0xFFFF; ++cp) {
        if (cp < 0xD800 || cp > 0xDFFF)
            codePoints.push_back(cp);
    }
    for (const char32_t cp : codePoints) {
        std::string line = "a";
        appendUtf8(line, cp);
        line += 'b';
        lines.push_back(line);
        expected.push_back(spaces.contains(cp) ? "a b" : zeroWidth.contains(cp) ? "ab" : line);
    }

    const TidiedLines result = tidyLines(padded(lines), kTrim);
    EXPECT_EQ(linesOf(result.lines), expected);
    // "a b" with an ASCII space is trimmed already.
    EXPECT_EQ(result.counts.trimmed, spaces.size() + zeroWidth.size() - 1);
}

TEST(TidyRulesCounts, SayWhetherAnythingChanged)
{
    EXPECT_FALSE(TidyCounts{}.any());
    EXPECT_TRUE((TidyCounts{0, 0, 1}.any()));
    EXPECT_TRUE((TidyCounts{0, 0, 0, 1}.any()));
    EXPECT_TRUE(kNotation.any());
    EXPECT_TRUE(kPlatformUnique.any());
    EXPECT_FALSE(TidyRules{}.any());
    EXPECT_EQ(TidyRules::all(), kAll);
}

} // namespace
} // namespace quorlen
