#include "engine/sequence/combination_sequence.h"
#include "tests/engine/support/sequence_reference.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorlen {
namespace {

using namespace testing_support;

struct Case {
    const char* name;
    std::vector<Lines> columns;
    LineFormat format;
};

LineFormat format(std::string separator, std::string prefix = "", std::string suffix = "", std::string end = "\r\n")
{
    return LineFormat{std::move(separator), std::move(prefix), std::move(suffix), std::move(end)};
}

const std::vector<Case>& cases()
{
    static const std::vector<Case> all{
        {"NoColumn", {}, format(" ")},
        {"NoColumnWithPrefixAndSuffix", {}, format(" ", "[", "]", "\n")},
        {"OneColumn", {{"a", "b", "c"}}, format(" ")},
        {"TwoColumns", {{"a", "b"}, {"x", "y"}}, format(" ")},
        {"EmptyLinesEverywhere", {{"red", ""}, {"", "car"}, {"", "", "x"}}, format(" ")},
        {"AllEmptyLines", {{""}, {"", ""}}, format(" ", "<", ">")},
        {"EmptyFirstLineOfLastColumn", {{"", "a"}, {"", "b", ""}}, format(" ")},
        {"LongSeparatorAndLf", {{"a", "", "c"}, {"1", "2"}, {"", "z"}}, format(" + ", "", "", "\n")},
        {"NoSeparator", {{"a", ""}, {"", "b"}}, format("", "[", "]")},
        {"PhraseMatch", {{"red", "blue"}, {"car", ""}}, format(" ", "\"", "\"")},
        {"FiveColumns", {{"a", ""}, {"b", "c", ""}, {"d"}, {"", "e"}, {"f", "g", ""}}, format(" ")},
        {"BytesAsTheyAre", {{std::string("\xFF\x01 \t", 4), "\xEF\xBB\xBFx"}, {std::string(70, 'L'), "y"}},
         format("\xC2\xA0", "\x01", "\x7F")},
        // Heads and entries either side of the 16- and 32-byte block edges
        // that short lines are formed in, and beyond them.
        {"HeadsAtBlockEdges",
         {{"", std::string(15, 'h'), std::string(16, 'h'), std::string(31, 'h'), std::string(32, 'h'),
           std::string(47, 'h'), std::string(63, 'h'), std::string(64, 'h'), std::string(65, 'h')},
          {"x", "", "yy"}},
         format(" ")},
        {"EntriesAtBlockEdges",
         {{"a", ""}, {std::string(13, 'e'), "", std::string(14, 'e'), std::string(29, 'e'), "z"}},
         format(" ")},
        {"EntriesBeyondBlocks", {{"", "a"}, {"", std::string(30, 'e'), "z"}}, format(" ")},
    };
    return all;
}

class CombinationSequenceTest : public testing::TestWithParam<Case> {};

TEST_P(CombinationSequenceTest, EveryStretchMatchesTheReference)
{
    const Case& c = GetParam();
    const Lines expected = referenceLines(c.columns, c.format);
    const CombinationSequence sequence(paddedColumns(c.columns), c.format);
    ASSERT_EQ(sequence.lineCount(), WideCount(expected.size()));

    std::size_t before = 0;
    for (std::size_t n = 0; n <= expected.size(); ++n) {
        EXPECT_EQ(sequence.bytesBefore(n), WideCount(before)) << "line " << n;
        if (n < expected.size())
            before += expected[n].size();
    }
    for (std::size_t first = 0; first <= expected.size(); ++first)
        for (std::size_t count = 0; first + count <= expected.size(); ++count)
            ASSERT_EQ(sequence.lines(first, count), concat(expected, first, first + count))
                << "lines " << first << " + " << count;
}

INSTANTIATE_TEST_SUITE_P(Cases, CombinationSequenceTest, testing::ValuesIn(cases()),
                         [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// The command line and the window write the same bytes for the same lines.
TEST(CombinationSequenceWindowTest, SameBytesAsTheWindowRun)
{
    const std::vector<Lines> columns{{"red", "", "blue"}, {"car", "bike"}, {"", "x"}};
    const CombinationSequence sequence(paddedColumns(columns), LineFormat{});

    const std::string written = windowRunBytes(
        columns, std::filesystem::temp_directory_path() / ("quorlen-seq-" + std::to_string(::getpid())));
    EXPECT_EQ(sequence.lines(0, sequence.lineCount().low64()), written);
}

TEST(CombinationSequenceSizeTest, HugeSequencesCountExactly)
{
    // Five columns of 10,000 one-letter lines: 10^20 lines of "a a a a a\r\n".
    std::vector<PaddedLines> columns(5);
    for (auto& c : columns)
        for (int i = 0; i < 10000; ++i)
            c.append("a");
    const CombinationSequence sequence(columns, LineFormat{});
    EXPECT_EQ(sequence.lineCount().toString(), "100000000000000000000");
    EXPECT_EQ(sequence.bytesBefore(sequence.lineCount()).toString(), "1100000000000000000000");
    const WideCount late = *WideCount::parse("99999999999999999998");
    EXPECT_EQ(sequence.lines(late, 2), "a a a a a\r\na a a a a\r\n");
    EXPECT_EQ(sequence.bytesBefore(late).toString(), "1099999999999999999978");
}

} // namespace
} // namespace quorlen
