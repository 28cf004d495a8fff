#include "engine/writer/block_cursor.h"

#include "engine/core/padded_lines.h"

#include <algorithm>
#include <limits>
#include <new>

namespace quorlen {

BlockCursor::BlockCursor(const LineSource& source, const LineRange& range, std::size_t budget)
    : source_(source), end_(range.first + range.count), budget_(std::clamp<std::size_t>(budget, 1, std::numeric_limits<std::size_t>::max() / 2)), next_(range.first)
{
    // The first search starts from the average line of the range.
    if (range.count.isZero())
        return;
    const double average = std::max(1.0, source.bytesOf(range).toDouble() / range.count.toDouble());
    guess_ = static_cast<std::uint64_t>(std::max(1.0, static_cast<double>(budget_) / average));
}

std::optional<Block> BlockCursor::take()
{
    const std::lock_guard lock(mutex_);
    if (next_ >= end_)
        return std::nullopt;
    // No more lines than the budget has bytes: a cap for the search that
    // only lines of no bytes at all reach.
    const WideCount left = end_ - next_;
    const std::uint64_t most = left < WideCount(budget_) ? left.low64() : budget_;
    const WideCount before = source_.bytesBefore(next_);
    const std::uint64_t count = linesFitting(before, most);
    const WideCount bytes = source_.bytesBefore(next_ + WideCount(count)) - before;
    if (!bytes.fitsIn64() || bytes.low64() > std::numeric_limits<std::size_t>::max() - kLinePadding)
        throw std::bad_alloc(); // one line longer than memory can hold
    const Block block{turn_, next_, count, static_cast<std::size_t>(bytes.low64())};
    ++turn_;
    next_ += WideCount(count);
    // The lines that would fill a whole budget at this block's density; a
    // block never holds more lines than its budget has bytes.
    const double filling = static_cast<double>(count) * static_cast<double>(budget_)
                           / static_cast<double>(std::max<std::size_t>(block.bytes, 1));
    guess_ = static_cast<std::uint64_t>(std::clamp(filling, 1.0, static_cast<double>(budget_)));
    return block;
}

// The most lines from next_ that fit the budget, at least one. bytesBefore
// is arithmetic, so this is a search, started from the block before: with
// lines of even length its guess fits at once. A block filled to within an
// eighth of its budget is taken as it is, which keeps that case to a probe
// or two per block.
std::uint64_t BlockCursor::linesFitting(const WideCount& before, std::uint64_t most) const
{
    const WideCount budget(budget_);
    const WideCount nearlyFull(budget_ - budget_ / 8);
    std::uint64_t fitting = 0;     // known to fit
    WideCount fittingBytes;
    std::uint64_t over = most + 1; // known not to fit, or past the end
    const auto probe = [&](std::uint64_t lines) {
        const WideCount bytes = source_.bytesBefore(next_ + WideCount(lines)) - before;
        if (bytes > budget) {
            over = lines;
            return false;
        }
        fitting = lines;
        fittingBytes = bytes;
        return true;
    };

    // A little under the block before, so even lines land just inside.
    const std::uint64_t guess = std::clamp<std::uint64_t>(guess_ - guess_ / 16, 1, most);
    if (probe(guess)) {
        if (fittingBytes >= nearlyFull)
            return guess;
        while (fitting < most && probe(fitting > most / 2 ? most : 2 * fitting)) {
        }
    } else {
        while (over > 1 && !probe(over / 2)) {
        }
    }
    while (over - fitting > 1) {
        if (probe(fitting + (over - fitting) / 2) && fittingBytes >= nearlyFull)
            break;
    }
    return std::max<std::uint64_t>(fitting, 1);
}

} // namespace quorlen
