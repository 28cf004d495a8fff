#pragma once

#include "engine/core/line_source.h"
#include "engine/core/wide_count.h"
#include "engine/writer/block_cursor.h"

#include <cstddef>
#include <cstdint>

namespace quorlen {

// Where the lines of one block end, from the source's arithmetic, so a
// block can be written in pieces that end at line ends and a write that
// stopped part way can be counted in whole lines.
class BlockLines {
public:
    BlockLines(const LineSource& source, const Block& block);

    // The bytes of the block's first `lines` lines.
    std::size_t bytesOf(std::uint64_t lines) const;

    // The most of the block's lines whose bytes fit in its first `bytes`,
    // searched from `from` lines on, which must fit.
    std::uint64_t wholeLinesIn(std::size_t bytes, std::uint64_t from = 0) const;

private:
    const LineSource& source_;
    const Block& block_;
    WideCount before_; // the source's bytes before the block
};

} // namespace quorlen
