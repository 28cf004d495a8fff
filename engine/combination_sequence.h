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
    // One column's lines as they enter a line: a non-empty line with the
    // separator before it, an empty line as nothing; the last column's
    // entries end with suffix and line end. Entries lie end to end, padded.
    struct Column {
        std::uint32_t count = 0;
        std::size_t fixed = 0;            // bytes every entry has, line or not
        std::string bytes;
        std::vector<std::uint64_t> starts; // count + 1
        std::vector<std::uint32_t> empties; // indexes of empty lines, ascending
        WideCount after{1};        // lines of the columns after this one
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
