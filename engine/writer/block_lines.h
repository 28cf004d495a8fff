#pragma once

#include "engine/core/line_source.h"
#include "engine/core/wide_count.h"
#include "engine/writer/block_cursor.h"

#include <cstddef>
#include <cstdint>

namespace quorlen {

// A place between two lines of a block: its first `lines` lines, `bytes` long.
struct LineEnd {
    std::uint64_t lines = 0;
    std::size_t bytes = 0;
};

// Where the lines of one block end, from the source's arithmetic, so a
// block can be written in pieces that end at line ends and a write that
// stopped part way can be counted in whole lines.
class BlockLines {
public:
    BlockLines(const LineSource& source, const Block& block);

    // The bytes of the block's first `lines` lines.
    std::size_t bytesOf(std::uint64_t lines) const;

    // The last line end in the block's first `bytes` bytes, searched from
    // `from`, a line end known to lie in them.
    LineEnd lastEndWithin(std::size_t bytes, LineEnd from = {}) const;

private:
    const LineSource& source_;
    const Block& block_;
    WideCount before_; // the source's bytes before the block
};

} // namespace quorlen
