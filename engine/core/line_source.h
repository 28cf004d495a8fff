#pragma once

#include "engine/core/wide_count.h"

#include <cstdint>
#include <string>

namespace quorlen {

// A stretch of a sequence's lines (or rows).
struct LineRange {
    WideCount first;
    WideCount count;
};

// An indexed sequence of output lines that the block writer can cut into
// blocks and form in any order: the bytes before any line are arithmetic,
// and any stretch can be formed on its own. Safe to use from several
// threads at once.
class LineSource {
public:
    virtual ~LineSource() = default;

    virtual WideCount lineCount() const = 0;
    // The bytes of all lines before line n, n from 0 to lineCount().
    virtual WideCount bytesBefore(const WideCount& n) const = 0;
    // Writes lines [first, first + count) at out and returns their end. out
    // needs room for their bytes (a difference of bytesBefore) plus
    // kLinePadding bytes that may be scribbled on.
    virtual char* form(const WideCount& first, std::uint64_t count, char* out) const = 0;

    // The bytes of the lines of a range.
    WideCount bytesOf(const LineRange& range) const
    {
        return bytesBefore(range.first + range.count) - bytesBefore(range.first);
    }

    // The same lines as a string, for callers that need no speed.
    std::string lines(const WideCount& first, std::uint64_t count) const;
};

} // namespace quorlen
