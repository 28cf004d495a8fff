#include "engine/sequence/combination_sequence.h"
#include "engine/writer/block_cursor.h"
#include "engine/writer/block_lines.h"
#include "engine/core/memory_size.h"
#include "tests/engine/support/sequence_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlen {
namespace {

using namespace testing_support;

// Every count of bytes into every block, searched from every line that
// fits: the search must find the last line end, over lines of even length
// (where it guesses right at once) and of very uneven length.
TEST(BlockLinesTest, TheWholeLinesInAnyPrefixOfABlock)
{
    const std::vector<std::vector<Lines>> cases{
        {Lines(50, "word"), {"a", "b"}},
        {{"a", std::string(300, 'L'), "", "bb", "c"}, {"x", "yyyy", std::string(20, 'z')}},
    };
    for (const std::vector<Lines>& columns : cases) {
        const CombinationSequence sequence(paddedColumns(columns), LineFormat{});
        const Lines lines = referenceLines(columns, LineFormat{});
        BlockCursor cursor(sequence, {0, lines.size()}, 400);
        while (const auto block = cursor.take()) {
            const std::size_t first = heldSize(block->first.low64());
            const BlockLines blockLines(sequence, *block);
            std::vector<std::size_t> ends{0}; // the block's bytes before each of its lines
            for (std::size_t i = 0; i < block->count; ++i)
                ends.push_back(ends.back() + lines[first + i].size());
            for (std::size_t i = 0; i <= block->count; ++i)
                ASSERT_EQ(blockLines.bytesOf(i), ends[i]) << "line " << first + i;
            for (std::size_t from = 0; from <= block->count; ++from)
                for (std::size_t bytes = ends[from]; bytes <= block->bytes + 1; ++bytes) {
                    std::size_t whole = from;
                    while (whole < block->count && ends[whole + 1] <= bytes)
                        ++whole;
                    const LineEnd end = blockLines.lastEndWithin(bytes, {from, ends[from]});
                    ASSERT_EQ(end.lines, whole)
                        << "block at line " << first << ", " << bytes << " bytes from line " << from;
                    ASSERT_EQ(end.bytes, ends[whole]);
                }
        }
    }
}

} // namespace
} // namespace quorlen
