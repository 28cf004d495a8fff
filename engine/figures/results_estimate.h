#pragma once

#include "engine/lists/keyword_slot.h"

#include <string>
#include <string_view>

namespace quorlen {

// "Results: " and the number of lines a run of these effective counts writes:
// exact while it fits a signed 32-bit integer, else a truncated one-decimal
// mantissa and a decimal exponent ("Results: 2.1e9"). A count of 0 counts 1.
std::string resultsCaption(const SlotCounts& counts, std::string_view decimalSeparator);

} // namespace quorlen
