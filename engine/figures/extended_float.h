#pragma once

#include <limits>

// The progress figure and the results estimate are defined in terms of the
// x87 80-bit extended type. Another long double would show other figures.
#ifndef __EMSCRIPTEN__
static_assert(std::numeric_limits<long double>::digits == 64,
              "Quorlen needs long double to be the 80-bit x87 extended type (64-bit mantissa)");
#endif
static_assert(std::numeric_limits<double>::digits == 53 && std::numeric_limits<double>::is_iec559,
              "Quorlen needs IEEE 754 double precision");
