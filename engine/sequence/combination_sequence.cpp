#include "engine/sequence/combination_sequence.h"

#include "engine/core/block_copy.h"
#include "engine/core/memory_size.h"

#include <cstring>
#include <stdexcept>

namespace quorlen {

CombinationSequence::CombinationSequence(const std::vector<PaddedLines>& columns, const LineFormat& format)
    : format_(format),
      columns_(columns, format.separator, format.suffix + format.lineEnd)
{
}

WideCount CombinationSequence::bytesBefore(const WideCount& n) const
{
    if (n > lineCount())
        throw std::out_of_range("line beyond the sequence");
    return n * WideCount(format_.prefix.size()) + columns_.bytesBefore(n);
}

namespace {

using Stretch = CombinationColumns::Stretch;

// One run of lines whose head fits in HeadBlocks blocks and whose entries
// in EntryBlocks: each line is a fixed number of block moves, no loop. Writes less than a block
// past the end of the head and of the entry (kLinePadding).
template <typename B, std::size_t HeadBlocks, std::size_t EntryBlocks, bool Whole>
[[gnu::always_inline]] inline char* formShortRun(char* at, const Stretch& run)
{
    const char* head = run.head;
    const std::size_t headSize = run.headSize;
    const char* entries = run.bytes();
    const std::uint64_t* starts = run.starts();
    for (std::uint32_t i = run.from; i < run.to; ++i) {
        for (std::size_t k = 0; k < HeadBlocks; ++k)
            B::copy(at + k * B::size, head + k * B::size);
        at += headSize;
        const std::uint64_t begin = Whole ? starts[i] : run.begin(i);
        for (std::size_t k = 0; k < EntryBlocks; ++k)
            B::copy(at + k * B::size, entries + begin + k * B::size);
        at += starts[i + 1] - begin;
    }
    return at;
}

// Any run: the head, then entry i from `begin(i)` to starts[i + 1]. In
// 32-byte blocks, of B when it has them: an entry may take one block more
// or less than the last, which a loop of 16-byte ones would mispredict.
template <typename B, bool Whole>
[[gnu::always_inline]] inline char* formLongRun(char* at, const Stretch& run)
{
    const char* head = run.head;
    const std::size_t headSize = run.headSize;
    const char* entries = run.bytes();
    const std::uint64_t* starts = run.starts();
    for (std::uint32_t i = run.from; i < run.to; ++i) {
        const std::uint64_t begin = Whole ? starts[i] : run.begin(i);
        if constexpr (B::size == kLinePadding) {
            at = B::copyAll(at, head, headSize);
            at = B::copyAll(at, entries + begin, heldSize(starts[i + 1] - begin));
        } else {
            at = copyInBlocks(at, head, headSize);
            at = copyInBlocks(at, entries + begin, heldSize(starts[i + 1] - begin));
        }
    }
    return at;
}

// The run with the fewest stores its sizes allow: heads up to 64 bytes
// and entries up to 32 in registers, longer ones in a loop.
template <typename B, std::size_t EntryBlocks, bool Whole>
[[gnu::always_inline]] inline char* formRunOf(char* at, const Stretch& run)
{
    constexpr std::size_t most = 64 / B::size;
    const std::size_t blocks = B::count(run.headSize);
    if (blocks <= 1)
        return formShortRun<B, 1, EntryBlocks, Whole>(at, run);
    if (blocks == 2)
        return formShortRun<B, 2, EntryBlocks, Whole>(at, run);
    if constexpr (most >= 4) {
        if (blocks == 3)
            return formShortRun<B, 3, EntryBlocks, Whole>(at, run);
        if (blocks == 4)
            return formShortRun<B, 4, EntryBlocks, Whole>(at, run);
    }
    return formLongRun<B, Whole>(at, run);
}

template <typename B, bool Whole>
[[gnu::always_inline]] inline char* formRunIn(char* at, const Stretch& run)
{
    const std::size_t blocks = B::count(heldSize(run.longestEntry()));
    if (blocks <= 1)
        return formRunOf<B, 1, Whole>(at, run);
    if (B::size * 2 <= kLinePadding && blocks == 2)
        return formRunOf<B, 2, Whole>(at, run);
    return formLongRun<B, Whole>(at, run);
}

template <typename B>
[[gnu::always_inline]] inline char* formRun(char* at, const Stretch& run)
{
    // Nothing non-empty before: a line drops its separator.
    return run.keepsSeparators() ? formRunIn<B, true>(at, run) : formRunIn<B, false>(at, run);
}

char* formNarrowRun(char* at, const Stretch& run)
{
    return formRun<NarrowBlocks>(at, run);
}

[[gnu::target("avx2")]] char* formWideRun(char* at, const Stretch& run)
{
    return formRun<WideBlocks>(at, run);
}

} // namespace

char* CombinationSequence::form(const WideCount& first, std::uint64_t count, char* out) const
{
    if (first + WideCount(count) > lineCount())
        throw std::out_of_range("lines beyond the sequence");
    return columns_.forEachStretch(first, count, format_.prefix, out, hasWideBlocks() ? formWideRun : formNarrowRun);
}

} // namespace quorlen
