#pragma once

#include "engine/core/wide_count.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace quorlen {

// The most columns (lists, slots) a combination takes a part from.
inline constexpr std::size_t kMaxColumns = 5;

// A combination's index in each column, the first column slowest.
using Digits = std::array<std::uint32_t, kMaxColumns>;

// The digits of combination n when column j holds countOf(j) lines, for
// columns [0, columns). Combinations are numbered in the mixed radix of the
// counts, so this is n's representation in it.
template <typename CountOf>
Digits digitsOf(const WideCount& n, std::size_t columns, CountOf&& countOf)
{
    Digits digits{};
    WideCount rest = n;
    for (std::size_t j = columns; j-- > 0;) {
        const WideCount::Division d = rest.divMod(countOf(j));
        digits[j] = static_cast<std::uint32_t>(d.remainder);
        rest = d.quotient;
    }
    return digits;
}

} // namespace quorlen
