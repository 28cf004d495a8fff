#pragma once

#include "engine/core/line_source.h"
#include "engine/core/wide_count.h"
#include "engine/rows/kept_combinations.h"

#include <cstdint>

namespace quorlen {

// Writes rows [first, first + count) of those an order keeps, where row r
// is match type r mod `types` of kept combination r div `types`, and
// returns their end as LineSource::form does. `rows` is the order's whole
// row sequence without a header; each run of consecutive kept combinations
// is one call of it, so an order that skips little forms at its full rate.
// Skipped combinations are passed by whole stretches of the last list
// where the parts before it decide, and a long gap is crossed by its rank.
char* formKeptRows(const LineSource& rows, const KeptCombinations& kept, std::uint64_t types,
                   const WideCount& first, std::uint64_t count, char* out);

} // namespace quorlen
