#include "combination_sequence.h"

#include "block_copy.h"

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

char* CombinationSequence::form(const WideCount& first, std::uint64_t count, char* out) const
{
    if (first + WideCount(count) > lineCount())
        throw std::out_of_range("lines beyond the sequence");
    return columns_.forEachRun(first, count, format_.prefix, out, [](char* at, const CombinationColumns::Run& run) {
        const char* head = run.head;
        const std::size_t headSize = run.headSize;
        const char* entries = run.bytes();
        const std::uint64_t* starts = run.starts();
        if (run.keepsSeparators()) {
            for (std::uint32_t i = run.from; i < run.to; ++i) {
                at = copyInBlocks(at, head, headSize);
                at = copyInBlocks(at, entries + starts[i], starts[i + 1] - starts[i]);
            }
        } else {
            // Nothing non-empty before: a line drops its separator.
            for (std::uint32_t i = run.from; i < run.to; ++i) {
                at = copyInBlocks(at, head, headSize);
                const std::uint64_t begin = run.begin(i);
                at = copyInBlocks(at, entries + begin, starts[i + 1] - begin);
            }
        }
        return at;
    });
}

std::string CombinationSequence::lines(const WideCount& first, std::uint64_t count) const
{
    const WideCount size = bytesOf({first, WideCount(count)});
    if (!size.fitsIn64())
        throw std::length_error("lines too large to hold");
    std::string out(size.low64() + kLinePadding, '\0');
    char* end = form(first, count, out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

} // namespace quorlen
