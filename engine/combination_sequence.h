#pragma once

#include "line_format.h"
#include "line_source.h"
#include "padded_lines.h"
#include "wide_count.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quorlen {

// The whole output of fixed columns as an indexed sequence of lines, the
// first column slowest. Line n's parts follow from n's digits in the mixed
// radix of the column counts, and the bytes before line n from per-column
// sums of entry lengths, so any stretch of lines can be formed on its own
// and placed at its exact byte offset. Safe to use from several threads.
class CombinationSequence final : public LineSource {
public:
    // The columns that take part, in order, each with at least one line.
    // With none, the sequence is one line holding prefix and suffix alone.
    CombinationSequence(const std::vector<PaddedLines>& columns, const LineFormat& format);

    WideCount lineCount() const override { return lineCount_; }
    WideCount bytesBefore(const WideCount& n) const override;
    char* form(const WideCount& first, std::uint64_t count, char* out) const override;

    // The same lines as a string, for callers that need no speed.
    std::string lines(const WideCount& first, std::uint64_t count) const;

private:
    // One column's lines as they enter a line. Every non-empty line is
    // stored with the separator before it, as if a non-empty part always
    // stood before it; the one line part that has nothing non-empty before it
    // drops that separator when formed (separatorBefore in line_format.h), so
    // a line holding any non-empty part is its stored parts less exactly one
    // separator, and a line whose parts are all empty is its stored parts.
    // An empty line is stored as nothing. The last column's entries also end
    // with suffix and line end. Entries lie end to end, then kLinePadding.
    struct Column {
        std::uint32_t count = 0;
        // Bytes every entry holds whether its line is empty or not: suffix
        // and line end in the last column, nothing in the others. An entry
        // of exactly this size is an empty line.
        std::size_t fixed = 0;
        std::string bytes;
        std::vector<std::uint64_t> starts; // count + 1 offsets into bytes
        // Indexes of the empty lines, ascending: with emptyAfter they count
        // the lines whose parts are all empty, which keep their separators.
        std::vector<std::uint32_t> empties;
        WideCount after{1};        // lines of the columns after this one (the weight of a digit)
        WideCount storedAfter;     // entry bytes of those columns over all their lines
        WideCount emptyAfter{1};   // their lines in which every part is empty
        std::uint64_t stored(std::uint32_t i) const { return starts[i + 1] - starts[i]; }
        bool isEmpty(std::uint32_t i) const { return stored(i) == fixed; }
        std::uint64_t emptiesBefore(std::uint32_t i) const;
    };

    static constexpr std::size_t kMaxColumns = 5;
    using Digits = std::array<std::uint32_t, kMaxColumns>;
    // Line n's index in each column, in the mixed radix of their counts.
    Digits digitsOf(const WideCount& n) const;
    char* formHeadless(std::uint64_t count, char* out) const;

    std::vector<Column> columns_;
    LineFormat format_;
    WideCount lineCount_{1};
};

} // namespace quorlen
