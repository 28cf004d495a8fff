#include "engine/lists/keyword_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlen {
namespace {

using Lines = std::vector<std::string>;

Lines linesOf(std::string_view bytes)
{
    const PaddedLines lines = keywordLines(bytes);
    Lines out;
    for (std::int32_t i = 0; i < lines.count(); ++i)
        out.emplace_back(lines.line(i));
    return out;
}

struct Case {
    const char* name;
    std::string bytes;
    Lines lines;
    bool finalBreak;
};

class KeywordLinesTest : public testing::TestWithParam<Case> {};

TEST_P(KeywordLinesTest, SplitsAsTheWindowLoads)
{
    const Case& c = GetParam();
    EXPECT_EQ(linesOf(c.bytes), c.lines);
    EXPECT_EQ(endsWithBreak(c.bytes), c.finalBreak);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(
    Cases, KeywordLinesTest,
    testing::Values(
        Case{"Empty", "", {}, false},
        Case{"CrLf", "a\r\nb\r\nc\r\n", {"a", "b", "c"}, true},
        Case{"Lf", "a\nb\nc\n", {"a", "b", "c"}, true},
        Case{"Cr", "a\rb\rc\r", {"a", "b", "c"}, true},
        Case{"NoFinalBreak", "a\nb", {"a", "b"}, false},
        Case{"TwoFinalBreaks", "a\r\n\r\n", {"a", ""}, true},
        Case{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}, false},
        Case{"LoneBreak", "\r\n", {""}, true},
        Case{"MixedBreaks", "a\rb\nc\r\nd", {"a", "b", "c", "d"}, false},
        Case{"NulEndsTheText", "a\nb\0c\nd"s, {"a", "b"}, false},
        Case{"NulRightAfterABreak", "a\n\0b"s, {"a"}, true},
        Case{"LeadingNul", "\0a"s, {}, false},
        Case{"BomAndHighBytesKept", "\xEF\xBB\xBFred\n\xFF\x80 car", {"\xEF\xBB\xBFred", "\xFF\x80 car"}, false},
        Case{"BlanksAndTabsKept", "  a \t\n\t", {"  a \t", "\t"}, false},
        Case{"LongLineWhole", std::string(100000, 'x') + "\ny", {std::string(100000, 'x'), "y"}, false}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

} // namespace
} // namespace quorlen
