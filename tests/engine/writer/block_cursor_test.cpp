#include "engine/sequence/combination_sequence.h"
#include "engine/writer/block_cursor.h"
#include "engine/core/memory_size.h"
#include "tests/engine/support/sequence_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlen {
namespace {

using namespace testing_support;

// A long line among short ones, an empty one, and a last column of uneven
// lengths: a count of lines from the average length would overshoot the
// budget wherever the long line comes round.
const std::vector<Lines> kUneven{{"a", std::string(300, 'L'), "", "bb", "c"}, {"x", "yyyy", std::string(20, 'z')}};

TEST(BlockCursorTest, BlocksFollowEachOtherAndHoldTheirBudgetOrOneLongerLine)
{
    const CombinationSequence sequence(paddedColumns(kUneven), LineFormat{});
    const Lines lines = referenceLines(kUneven, LineFormat{});
    struct Range {
        std::size_t first, count;
    };
    for (const Range range : {Range{0, lines.size()}, Range{4, 7}, Range{lines.size() - 1, 1}})
        for (const std::size_t budget : {std::size_t{1}, std::size_t{16}, std::size_t{100}, std::size_t{1000}}) {
            BlockCursor cursor(sequence, {range.first, range.count}, budget);
            std::size_t next = range.first;
            std::uint64_t turn = 0;
            while (const auto block = cursor.take()) {
                const std::string where = "budget " + std::to_string(budget) + " line " + std::to_string(next);
                ASSERT_EQ(block->turn, turn++) << where;
                ASSERT_EQ(block->first, WideCount(next)) << where;
                ASSERT_GE(block->count, 1u) << where;
                const std::size_t end = next + heldSize(block->count);
                ASSERT_LE(end, range.first + range.count) << where;
                const std::size_t bytes = concat(lines, next, end).size();
                EXPECT_EQ(block->bytes, bytes) << where;
                EXPECT_TRUE(bytes <= budget || block->count == 1) << where << ": " << bytes << " bytes";
                // Not needlessly small: nearly full, or the next line would not fit.
                if (end < range.first + range.count) {
                    EXPECT_TRUE(bytes >= budget - budget / 8 || bytes + lines[end].size() > budget) << where;
                }
                next = end;
            }
            EXPECT_EQ(next, range.first + range.count) << "budget " << budget;
        }
}

TEST(BlockCursorTest, AnEmptyRangeHasNoBlock)
{
    const CombinationSequence sequence(paddedColumns(kUneven), LineFormat{});
    BlockCursor cursor(sequence, {3, 0}, 100);
    EXPECT_FALSE(cursor.take());
}

} // namespace
} // namespace quorlen
