#include "engine/limits/keyword_shape.h"

#include "tests/engine/support/limit_reference.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace quorlen {

void PrintTo(const KeywordShape& s, std::ostream* out)
{
    *out << "{chars " << int{s.chars} << ", words " << int{s.words} << ", starts in word " << s.startsInWord
         << ", ends in word " << s.endsInWord << ", refused " << s.refused << "}";
}

namespace {

using testing_support::times;

struct Case {
    const char* name;
    std::string text;
    KeywordShape shape;
};

class KeywordShapeTest : public testing::TestWithParam<Case> {};

TEST_P(KeywordShapeTest, CountsCharactersAndWords)
{
    EXPECT_EQ(shapeOf(GetParam().text), GetParam().shape);
}

KeywordShape shape(int chars, int words, bool starts, bool ends, bool refused = false)
{
    return {static_cast<std::uint8_t>(chars), static_cast<std::uint8_t>(words), starts, ends, refused};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordShapeTest,
    testing::Values(
        Case{"Empty", "", shape(0, 0, false, false)},
        Case{"OneLetter", "a", shape(1, 1, true, true)},
        Case{"TwoByteLetter", "\xC3\xA9", shape(1, 1, true, true)},
        Case{"ThreeByteLetters", "\xE6\x97\xA5\xE6\x9C\xAC", shape(2, 1, true, true)},
        Case{"FourByteLetter", "\xF0\x9F\x98\x80", shape(1, 1, true, true)},
        Case{"HighestCodePoint", "\xF4\x8F\xBF\xBF", shape(1, 1, true, true)},
        Case{"LastBeforeSurrogates", "\xED\x9F\xBF", shape(1, 1, true, true)},
        Case{"InvalidByte", "\xFF", shape(1, 1, true, true)},
        Case{"LoneContinuation", "\x80", shape(1, 1, true, true)},
        Case{"TruncatedSequence", "\xE6\x97", shape(2, 1, true, true)},
        Case{"TruncatedThenLetter", "\xE6\x97" "a", shape(3, 1, true, true)},
        Case{"BrokenThenValid", "\xE6\xE6\x97\xA5", shape(2, 1, true, true)},
        Case{"OverlongTwoBytes", "\xC0\xAF", shape(2, 1, true, true)},
        Case{"OverlongThreeBytes", "\xE0\x80\xAF", shape(3, 1, true, true)},
        Case{"OverlongFourBytes", "\xF0\x8F\xBF\xBF", shape(4, 1, true, true)},
        Case{"Surrogate", "\xED\xA0\x80", shape(3, 1, true, true)},
        Case{"AboveUnicode", "\xF4\x90\x80\x80", shape(4, 1, true, true)},
        Case{"SpacesAround", " a\t", shape(3, 1, false, false)},
        Case{"TabsSeparateWords", "a\tb\t\tc", shape(6, 3, true, true)},
        Case{"OnlySpaces", " \t ", shape(3, 0, false, false)},
        Case{"InvalidBytesMakeWords", "\xFF \xFE", shape(3, 2, true, true)},
        Case{"HundredChars", times("\xC3\xA9", 100), shape(100, 1, true, true)},
        Case{"CharsCapped", times("x", 500), shape(101, 1, true, true)},
        Case{"TenWords", times("a ", 10), shape(20, 10, true, false)},
        Case{"WordsCapped", times("ab ", 30) + "c", shape(91, 11, true, true)},
        Case{"EndSeenPastBothCaps", times("a ", 200) + "\t", shape(101, 11, true, false)},
        Case{"CommaIsRefused", "a,b", shape(3, 1, true, true, true)},
        Case{"RefusedPastBothCaps", times("a ", 200) + "|", shape(101, 11, true, true, true)},
        Case{"AllowedPunctuation", "a&b #1 $2 _x-y \"q\" [r] 'z' +.:/", shape(31, 8, true, true)},
        Case{"RefusedByteNeverInsideUtf8", "\xE2\x80\xBC", shape(1, 1, true, true)}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// Every character of Google's list, and only those, is refused.
TEST(KeywordShapeRefused, ExactlyGooglesList)
{
    for (int c = 1; c < 128; ++c) {
        const char byte = static_cast<char>(c);
        const bool listed = std::string_view(",!@%^*()={};~`<>?\\|").find(byte) != std::string_view::npos;
        EXPECT_EQ(refusedByGoogle(byte), listed) << "character " << c;
        EXPECT_EQ(shapeOf(std::string("ab") + byte).refused, listed) << "character " << c;
    }
}

// Joining shapes must give the shape of the joined text, whatever the caps
// cut off on either side.
TEST(KeywordShapeJoin, MatchesTheShapeOfTheJoinedText)
{
    const std::vector<std::string> texts = {
        "", "a", " ", "\t", "a ", " a", "a b", "\xE6\x97", "\xA5", "\xFF", times("x", 60), times("x", 120),
        times("w ", 6), times(" w", 6), times("w ", 11), times("w ", 30) + "w", " " + times("w ", 30) + "w", "a;b", times("y", 90) + "("};
    for (const std::string& a : texts) {
        for (const std::string& b : texts) {
            if (a == "\xE6\x97" && b == "\xA5")
                continue; // see SplitCharacterCountsByItsBytes
            EXPECT_EQ(joined(shapeOf(a), shapeOf(b)), shapeOf(a + b)) << '"' << a << "\" + \"" << b << '"';
        }
    }
}

TEST(KeywordShapeJoin, SplitCharacterCountsByItsBytes)
{
    EXPECT_EQ(joined(shapeOf("\xE6\x97"), shapeOf("\xA5")), shape(3, 1, true, true));
}

} // namespace
} // namespace quorlen
