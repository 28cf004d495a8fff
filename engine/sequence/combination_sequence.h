#pragma once

#include "engine/core/line_format.h"
#include "engine/core/line_source.h"
#include "engine/core/padded_lines.h"
#include "engine/core/wide_count.h"
#include "engine/sequence/combination_columns.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlen {

// The whole output of fixed columns as an indexed sequence of lines, the
// first column slowest: prefix, the combination's parts joined, suffix and
// line end. Any stretch of lines can be formed on its own and placed at its
// exact byte offset. Safe to use from several threads.
class CombinationSequence final : public LineSource {
public:
    // The columns that take part, in order, each with at least one line.
    // With none, the sequence is one line holding prefix and suffix alone.
    CombinationSequence(const std::vector<PaddedLines>& columns, const LineFormat& format);

    WideCount lineCount() const override { return columns_.combinationCount(); }
    WideCount bytesBefore(const WideCount& n) const override;
    char* form(const WideCount& first, std::uint64_t count, char* out) const override;

private:
    LineFormat format_;
    CombinationColumns columns_;
};

} // namespace quorlen
