#include "engine/writer/block_lines.h"

#include <algorithm>

namespace quorlen {

BlockLines::BlockLines(const LineSource& source, const Block& block)
    : source_(source), block_(block), before_(source.bytesBefore(block.first))
{
}

std::size_t BlockLines::bytesOf(std::uint64_t lines) const
{
    if (lines == block_.count)
        return block_.bytes;
    return static_cast<std::size_t>((source_.bytesBefore(block_.first + WideCount(lines)) - before_).low64());
}

// A search between a count that fits and one that does not, each probe
// where the bytes between them say the answer lies: with lines of even
// length that is the answer or next to it. A probe that does not halve the
// span is followed by a halving one, so uneven lines cost no more than a
// plain halving search.
std::uint64_t BlockLines::wholeLinesIn(std::size_t bytes, std::uint64_t from) const
{
    if (block_.bytes <= bytes)
        return block_.count;
    std::uint64_t fits = from;
    std::size_t fitsBytes = bytesOf(from);
    std::uint64_t over = block_.count;
    std::size_t overBytes = block_.bytes;
    bool interpolate = true;
    while (over - fits > 1) {
        const std::uint64_t span = over - fits;
        std::uint64_t probe = fits + span / 2;
        if (interpolate) {
            const double share = static_cast<double>(bytes - fitsBytes) / static_cast<double>(overBytes - fitsBytes);
            probe = fits + static_cast<std::uint64_t>(share * static_cast<double>(span));
            probe = std::clamp(probe, fits + 1, over - 1);
        }
        const std::size_t probeBytes = bytesOf(probe);
        if (probeBytes <= bytes) {
            fits = probe;
            fitsBytes = probeBytes;
        } else {
            over = probe;
            overBytes = probeBytes;
        }
        interpolate = over - fits <= span / 2;
    }
    return fits;
}

} // namespace quorlen
