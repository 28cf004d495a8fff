#pragma once

#include "engine/core/line_source.h"
#include "engine/core/wide_count.h"

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>

namespace quorlen {

// One block of whole lines, and its place in the order of writing.
struct Block {
    std::uint64_t turn = 0;
    WideCount first;
    std::uint64_t count = 0;
    std::size_t bytes = 0;
};

// Hands out the blocks of a range in line order: each starts where the one
// before ended and holds as many lines as fit in the byte budget, or one
// line when that line alone is longer. So a job's buffer never has to hold
// more than the budget or the longest line, however unevenly line lengths
// are spread over the range. Safe to use from several threads.
class BlockCursor {
public:
    BlockCursor(const LineSource& source, const LineRange& range, std::size_t budget);

    // The next block, or nullopt when the range is used up.
    std::optional<Block> take();

private:
    // The lines of the block that starts at next_; `before` is bytesBefore(next_).
    std::uint64_t linesFitting(const WideCount& before, std::uint64_t most) const;

    const LineSource& source_;
    const WideCount end_;
    const std::size_t budget_;
    std::mutex mutex_;
    // Guarded by mutex_.
    WideCount next_;
    std::uint64_t turn_ = 0;
    std::uint64_t guess_ = 1; // lines of the block before: where the next search starts
};

} // namespace quorlen
