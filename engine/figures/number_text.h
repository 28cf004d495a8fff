#pragma once

#include "engine/figures/extended.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorlen {

// Decimal digits with a leading "-" when negative; 0 is "0".
std::string integerText(std::int32_t value);

// General form with 15 significant digits: rounded half up, trailing zeros
// removed, positional from 0.0001 up to below 1e15, the given separator
// before the fractional digits.
std::string decimalText(const Extended& value, std::string_view decimalSeparator);

// A count of tenths shown as a decimal: tenths × 0.1 (the double nearest 0.1,
// multiplied in extended precision), so 333 reads "33.3" and 1000 reads "100".
std::string tenthsText(std::int32_t tenths, std::string_view decimalSeparator);

// "Done: " + tenths as a decimal + "%".
std::string progressText(std::int32_t tenths, std::string_view decimalSeparator);

} // namespace quorlen
