#pragma once

#include "combination_sequence.h"
#include "line_source.h"
#include "padded_lines.h"
#include "row_format.h"
#include "wide_count.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quorlen {

// Placeholder: rows of the combinations, fanned out by match type.
class RowSequence final : public LineSource {
public:
    RowSequence(const std::vector<PaddedLines>& columns, const RowFormat& format);

    WideCount lineCount() const override;
    WideCount bytesBefore(const WideCount& n) const override;
    char* form(const WideCount& first, std::uint64_t count, char* out) const override;
    std::string lines(const WideCount& first, std::uint64_t count) const;

private:
    CombinationSequence combinations_;
    RowFormat format_;
    std::vector<MatchType> types_;
};

} // namespace quorlen
