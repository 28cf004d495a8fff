#pragma once

// Between the engine's extended type and the compiler's long double, which
// on x86-64 is the x87 type the figures were first defined in.

#include "engine/figures/extended.h"

#include <cmath>
#include <cstdint>

namespace quorlen::test {

// The long double rounded to a 64-bit significand (exact when it is x87's).
inline Extended fromLongDouble(long double value)
{
    if (value == 0)
        return Extended{};
    int e = 0;
    const long double m = std::frexp(std::fabs(value), &e); // [0.5, 1)
    const long double high = std::floor(std::ldexp(m, 64));
    const long double low = std::ldexp(std::ldexp(m, 64) - high, 64);
    const long double lowWhole = std::floor(low);
    return Extended::fromWide(value < 0, static_cast<std::uint64_t>(high), static_cast<std::uint64_t>(lowWhole),
                              e - 128, low != lowWhole);
}

inline long double toLongDouble(const Extended& value)
{
    const long double magnitude = std::ldexp(static_cast<long double>(value.significand()), value.exponent() - 63);
    return value.negative() ? -magnitude : magnitude;
}

} // namespace quorlen::test
