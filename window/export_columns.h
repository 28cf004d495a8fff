#pragma once

#include "engine/core/padded_lines.h"
#include "engine/lists/keyword_slot.h"

#include <cstddef>
#include <vector>

namespace quorlen {

// The columns an export writes, copied from the slots as they stand: each
// used slot's lines as the window's run reads them.
struct ExportColumns {
    std::vector<PaddedLines> lines;
    std::vector<std::size_t> slots; // each column's slot, 0-based
};

ExportColumns exportColumns(const SlotRefs& slots);

} // namespace quorlen
