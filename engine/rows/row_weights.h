#pragma once

#include "engine/core/padded_lines.h"
#include "engine/core/wide_count.h"
#include "engine/rows/kept_combinations.h"
#include "engine/rows/line_classes.h"
#include "engine/rows/row_format.h"

#include <cstdint>
#include <vector>

namespace quorlen {

// What a format's rows weigh in bytes, list by list: the rows of one
// combination hold perCombination bytes of the format's own (bracket,
// quotes, a campaign or ad group given once, match type, bid, final URL,
// status, line end ...), and each of its `types` rows holds each non-empty
// part's weight (the separator, the text as the row writes it and, from a
// list that names the campaigns or the ad groups, that name's field) less
// one separator when any part is non-empty, as the first non-empty part has
// none before it. The file's head is not a row's: fileHead. This is RowSequence's arithmetic taken
// apart by list, so that the bytes of any chosen combinations stay
// arithmetic; the ordered rows' tests hold the two to the same bytes.
struct RowWeights {
    std::uint64_t types = 1;
    std::uint64_t perCombination = 0;
    std::uint64_t separator = 0;
    std::vector<LineClasses> lists; // as given

    // The bytes of the rows of a tally of combinations.
    WideCount bytesOf(const KeptCombinations::Tally& tally) const;
};

// The lists that take part, as given, each with at least one line. Throws
// FormatError for a format that cannot be written.
RowWeights rowWeights(const std::vector<PaddedLines>& lists, const RowFormat& format);

} // namespace quorlen
