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

// A search between a line end that fits and one that does not, each probe
// where the bytes between them say the answer lies: with lines of even
// length that is the answer, and the next probe confirms it. Two probes in
// a row that do not halve the span are followed by a halving one, so uneven
// lines cost at most about twice a plain halving search.
LineEnd BlockLines::lastEndWithin(std::size_t bytes, LineEnd from) const
{
    if (block_.bytes <= bytes)
        return {block_.count, block_.bytes};
    LineEnd fits = from;
    LineEnd over{block_.count, block_.bytes};
    int slow = 0; // probes in a row that did not halve the span
    while (over.lines - fits.lines > 1) {
        const std::uint64_t span = over.lines - fits.lines;
        std::uint64_t probe = fits.lines + span / 2;
        if (slow < 2) {
            const double share
                = static_cast<double>(bytes - fits.bytes) / static_cast<double>(over.bytes - fits.bytes);
            probe = fits.lines + static_cast<std::uint64_t>(share * static_cast<double>(span));
            probe = std::clamp(probe, fits.lines + 1, over.lines - 1);
        }
        const LineEnd end{probe, bytesOf(probe)};
        (end.bytes <= bytes ? fits : over) = end;
        slow = over.lines - fits.lines <= span / 2 ? 0 : slow + 1;
    }
    return fits;
}

} // namespace quorlen
