// The two functions the figures take: the logarithm of a count and e to a
// power. Both work in 128-bit fixed point, far beyond the 64 bits they round
// to, so that the rounding lands where the exact value would put it.

#include "engine/figures/extended.h"

#include "engine/figures/wide_unsigned.h"

#include <cmath>

namespace quorlen {

namespace {

// ln 2 rounded to 64 bits, the constant x87's FLDLN2 loads: 0xb17217f7d1cf79ac × 2^−64.
constexpr std::uint64_t kLn2Rounded = 0xb17217f7d1cf79acU;
// That constant over the true ln 2, with 127 fraction bits: the factor from
// a natural logarithm to the x87 result log2(n) × rounded ln 2.
constexpr WideUnsigned kRoundedLn2OverLn2{0x8000000000000000U, 0x27085236bdd22dfbU};
// ln 2 with 120 fraction bits.
constexpr WideUnsigned kLn2{0xb17217f7d1cf79U, 0xabc9e3b39803f2f7U};
constexpr WideUnsigned kOne120{std::uint64_t{1} << 56, 0};

// num / den with 128 fraction bits, for num < den < 2^47.
WideUnsigned fraction128(std::uint64_t num, std::uint64_t den)
{
    WideUnsigned out;
    std::uint64_t rem = num;
    for (int i = 0; i < 8; ++i) {
        const std::uint64_t cur = rem << 16;
        out = add(shiftLeft(out, 16), {0, cur / den});
        rem = cur % den;
    }
    return out;
}

Extended fromFixed120(WideUnsigned value, std::int32_t binaryExponent = 0)
{
    return Extended::fromWide(false, value.hi, value.lo, binaryExponent - 120, false);
}

} // namespace

Extended Extended::ln(std::uint32_t n)
{
    if (n <= 1)
        return Extended{}; // ln 1 = +0, as x87 gives it; n = 0 has no logarithm
    // n = 2^e × m with m in [1/√2, √2), and ln m = 2 atanh z, z = (n − 2^e) / (n + 2^e),
    // |z| < 0.172, whose odd series gains five bits a term.
    int e = 31;
    while ((n >> e) == 0)
        --e;
    const std::uint64_t wide = n;
    if (wide * wide >= std::uint64_t{1} << (2 * e + 1))
        ++e;
    const std::uint64_t power = std::uint64_t{1} << e;
    const bool below = wide < power;
    const WideUnsigned z = fraction128(below ? power - wide : wide - power, wide + power);

    const WideUnsigned zSquared = multiplyShifted(z, z, 128);
    WideUnsigned sum = z;
    WideUnsigned power2k1 = z;
    for (std::uint64_t k = 3;; k += 2) {
        power2k1 = multiplyShifted(power2k1, zSquared, 128);
        const WideUnsigned term = divideSmall(power2k1, k);
        if (term == WideUnsigned{})
            break;
        sum = add(sum, term);
    }
    // |ln m| × rounded ln 2 / ln 2, from 128 to 120 fraction bits.
    const WideUnsigned lnM = shiftLeft(sum, 1);
    const WideUnsigned scaledLnM = shiftRight(multiplyShifted(lnM, kRoundedLn2OverLn2, 127), 8);
    // e × rounded ln 2, exact, with 120 fraction bits.
    const WideUnsigned whole = shiftLeft(multiplyWide(kLn2Rounded, static_cast<std::uint64_t>(e)), 56);
    const WideUnsigned total = below ? subtract(whole, scaledLnM) : add(whole, scaledLnM);
    return fromFixed120(total);
}

Extended Extended::exp(double x)
{
    // x = k ln 2 + r, e^r = (e^(r/256))^256, e^(r/256) by its Taylor series.
    int e = 0;
    const double m = std::frexp(x, &e);
    const WideUnsigned bits{0, static_cast<std::uint64_t>(std::ldexp(m, 53))};
    const int shift = e - 53 + 120;
    WideUnsigned r = shift >= 0 ? shiftLeft(bits, shift) : shiftRight(bits, -shift);
    std::int32_t k = 0;
    while (!less(r, kLn2)) {
        r = subtract(r, kLn2);
        ++k;
    }
    const WideUnsigned y = shiftRight(r, 8);
    WideUnsigned result = add(kOne120, y);
    WideUnsigned term = y;
    for (std::uint64_t j = 2;; ++j) {
        term = divideSmall(multiplyShifted(term, y, 120), j);
        if (term == WideUnsigned{})
            break;
        result = add(result, term);
    }
    for (int i = 0; i < 8; ++i)
        result = multiplyShifted(result, result, 120);
    return fromFixed120(result, k);
}

} // namespace quorlen
