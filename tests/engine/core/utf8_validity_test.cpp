#include "engine/core/utf8_validity.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorlen {
namespace {

using namespace std::string_literals;

struct Case {
    const char* name;
    std::string text;
    std::optional<std::size_t> firstInvalid;
};

class Utf8ValidityTest : public testing::TestWithParam<Case> {};

TEST_P(Utf8ValidityTest, FindsTheFirstByteNoValidSequenceTakes)
{
    const Case& c = GetParam();
    EXPECT_EQ(firstInvalidUtf8(c.text), c.firstInvalid);
    EXPECT_EQ(isValidUtf8(c.text), !c.firstInvalid);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8ValidityTest,
    testing::Values(
        Case{"Empty", "", std::nullopt},
        Case{"Ascii", "running shoes\r\n", std::nullopt},
        Case{"NulIsAscii", "a\0b"s, std::nullopt},
        Case{"EveryLength", "\x7F \xC2\x80 \xDF\xBF \xE0\xA0\x80 \xEF\xBF\xBF \xF0\x90\x80\x80 \xF4\x8F\xBF\xBF", std::nullopt},
        Case{"Latin1AfterALongAsciiRun", "laufschuhe herren stra\xDF" "e", 22},
        Case{"LoneContinuation", "ab\x80", 2},
        Case{"Overlong2", "\xC0\xAF", 0},
        Case{"Overlong2C1", "\xC1\xBF", 0},
        Case{"Overlong3", "x\xE0\x9F\xBF", 1},
        Case{"Overlong4", "\xF0\x8F\xBF\xBF", 0},
        Case{"Surrogate", "\xED\xA0\x80", 0},
        Case{"LastBelowSurrogates", "\xED\x9F\xBF", std::nullopt},
        Case{"PastU10FFFF", "\xF4\x90\x80\x80", 0},
        Case{"F5", "\xF5\x80\x80\x80", 0},
        Case{"CutShortAtTheEnd", "caf\xC3", 3},
        Case{"CutShortBeforeAscii", "\xE2\x82" "a", 0},
        Case{"FourCutAfterThree", "12345678\xF0\x9F\x91", 8},
        Case{"Windows1252Quote", "\x93quoted\x94", 0}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// The ASCII stride must not skip a bad byte at any place in its word.
TEST(Utf8Validity, EveryPlaceInALongText)
{
    for (std::size_t at = 0; at < 40; ++at) {
        std::string text(40, 'a');
        text[at] = '\xE9';
        EXPECT_EQ(firstInvalidUtf8(text), at);
    }
}

} // namespace
} // namespace quorlen
