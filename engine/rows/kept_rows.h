#pragma once

#include "engine/core/line_source.h"
#include "engine/core/wide_count.h"
#include "engine/rows/kept_combinations.h"

#include <cstdint>
#include <functional>

namespace quorlen {

// The row sequences an order's kept rows are formed from: the order's
// whole rows (without a header), and the same with the last list's empty
// lines left out, asked for only when a stretch keeps just the non-empty
// lines of a last list that holds both kinds.
struct KeptRowSequences {
    const LineSource* all = nullptr;
    std::function<const LineSource&()> nonEmptyLast;
};

// Writes rows [first, first + count) of those an order keeps, where row r
// is match type r mod `types` of kept combination r div `types`, and
// returns their end as LineSource::form does. The parts before the last
// list decide which of its lines a stretch keeps (all, the non-empty ones,
// or none), so the walk goes stretch by stretch: stretches that keep alike
// are one call of a row sequence, and a long gap is crossed by rank. An
// order that skips little forms at its full rate.
char* formKeptRows(const KeptRowSequences& rows, const KeptCombinations& kept, std::uint64_t types,
                   const WideCount& first, std::uint64_t count, char* out);

} // namespace quorlen
