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

// A failing row is named, not dumped as bytes.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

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
        Case{"MarkDroppedHighBytesKept", "\xEF\xBB\xBFred\n\xFF\x80 car", {"red", "\xFF\x80 car"}, false},
        Case{"Utf16LeBreaks", "\xFF\xFEr\0\r\0\n\0s\0\r\0t\0\n\0"s, {"r", "s", "t"}, true},
        Case{"Utf16BeSurrogatePair", "\xFE\xFF\0a\xD8\x3D\xDE\x00\0\r\0\n"s, {"a\U0001F600"}, true},
        Case{"BlanksAndTabsKept", "  a \t\n\t", {"  a \t", "\t"}, false},
        Case{"LongLineWhole", std::string(100000, 'x') + "\ny", {std::string(100000, 'x'), "y"}, false}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// What a front end needs beside the lines: the notes, and the text's own
// size and last break, not the file's.
TEST(KeywordList, CarriesWhatReadingTheBytesDid)
{
    const KeywordList utf16 = keywordList("\xFE\xFF\0\xE9\0\n\0b\0\0\0c"s);
    EXPECT_EQ(utf16.lines.count(), 2);
    EXPECT_EQ(utf16.reading, (ListReading{ListEncoding::Utf16Be, 2}));
    EXPECT_EQ(utf16.textBytes, 4u); // "\xC3\xA9\nb"
    EXPECT_FALSE(utf16.finalBreak);

    const KeywordList marked = keywordList("\xEF\xBB\xBF" "a\r\n");
    EXPECT_EQ(marked.reading, (ListReading{ListEncoding::Utf8Mark, {}}));
    EXPECT_EQ(marked.textBytes, 3u);
    EXPECT_TRUE(marked.finalBreak);
}

} // namespace
} // namespace quorlen
