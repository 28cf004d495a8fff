#pragma once

#include "engine/figures/extended.h"

#include <string>

namespace quorlen {

// Every decimal digit of an extended value's magnitude: it is a whole number
// times a power of two, so its expansion ends. The value is
// 0.d1d2d3... × 10^(exponent + 1), d1 not zero; zero gives no digits.
struct ExactDecimal {
    std::string digits;
    int exponent = 0;
};

ExactDecimal exactDecimal(const Extended& value);

} // namespace quorlen
