#include "engine/figures/extended.h"

#include "engine/figures/wide_unsigned.h"

#include <cmath>
#include <limits>

static_assert(std::numeric_limits<double>::digits == 53 && std::numeric_limits<double>::is_iec559,
              "the figures convert to and from IEEE 754 double precision");

namespace quorlen {

namespace {

constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

Extended roundWide(bool negative, WideUnsigned wide, std::int32_t scale, bool sticky)
{
    return Extended::fromWide(negative, wide.hi, wide.lo, scale, sticky);
}

int compareMagnitude(const Extended& a, const Extended& b)
{
    if (a.isZero() || b.isZero())
        return (a.isZero() ? 0 : 1) - (b.isZero() ? 0 : 1);
    if (a.exponent() != b.exponent())
        return a.exponent() < b.exponent() ? -1 : 1;
    if (a.significand() != b.significand())
        return a.significand() < b.significand() ? -1 : 1;
    return 0;
}

} // namespace

Extended Extended::fromWide(bool negative, std::uint64_t high, std::uint64_t low, std::int32_t scale, bool sticky)
{
    const WideUnsigned wide{high, low};
    const int top = highestBit(wide);
    if (top < 0)
        return Extended{};
    const WideUnsigned aligned = shiftLeft(wide, 127 - top);
    return rounded(negative, aligned.hi, top + scale, aligned.lo, sticky);
}

// Rounds significand × 2^(exponent − 63) to nearest, ties to even, by the
// bits below it: `rest` as a fraction of its last unit (top bit = one half),
// `sticky` for anything further down.
Extended Extended::rounded(bool negative, std::uint64_t significand, std::int32_t exponent, std::uint64_t rest,
                           bool sticky)
{
    Extended out;
    if (significand == 0)
        return out;
    const bool up = rest > kTopBit || (rest == kTopBit && (sticky || (significand & 1U) != 0));
    if (up && ++significand == 0) {
        significand = kTopBit;
        ++exponent;
    }
    out.negative_ = negative;
    out.significand_ = significand;
    out.exponent_ = exponent;
    return out;
}

Extended Extended::fromMagnitude(bool negative, std::uint64_t magnitude)
{
    return roundWide(negative, {0, magnitude}, 0, false);
}

Extended::Extended(double value)
{
    if (value == 0.0)
        return;
    int e = 0;
    const double m = std::frexp(std::fabs(value), &e); // [0.5, 1)
    const auto bits = static_cast<std::uint64_t>(std::ldexp(m, 53));
    *this = roundWide(value < 0, {0, bits}, e - 53, false);
}

double Extended::toDouble() const
{
    if (isZero())
        return 0.0;
    constexpr std::uint64_t kDropped = 0x7ff; // 64 − 53 bits
    constexpr std::uint64_t kHalf = 0x400;
    std::uint64_t kept = significand_ >> 11;
    const std::uint64_t rest = significand_ & kDropped;
    if (rest > kHalf || (rest == kHalf && (kept & 1U) != 0))
        ++kept; // 2^53 at most, still exact in a double
    const double magnitude = std::ldexp(static_cast<double>(kept), exponent_ - 52);
    return negative_ ? -magnitude : magnitude;
}

std::int64_t Extended::truncated() const
{
    if (isZero() || exponent_ < 0)
        return 0;
    const auto magnitude = static_cast<std::int64_t>(significand_ >> (63 - exponent_));
    return negative_ ? -magnitude : magnitude;
}

Extended Extended::operator-() const
{
    Extended out = *this;
    out.negative_ = !negative_ && !isZero();
    return out;
}

Extended Extended::abs() const
{
    Extended out = *this;
    out.negative_ = false;
    return out;
}

Extended operator+(const Extended& a, const Extended& b)
{
    if (b.isZero())
        return a;
    if (a.isZero())
        return b;
    const bool aBigger = compareMagnitude(a, b) >= 0;
    const Extended& big = aBigger ? a : b;
    const Extended& small = aBigger ? b : a;
    const int distance = big.exponent() - small.exponent();

    const WideUnsigned wideBig{big.significand(), 0};
    const WideUnsigned wideSmall{small.significand(), 0};
    const WideUnsigned shifted = shiftRight(wideSmall, distance);
    bool sticky = dropsBits(wideSmall, distance);
    const std::int32_t scale = big.exponent() - 127;

    if (big.negative() == small.negative()) {
        WideUnsigned sum = add(wideBig, shifted);
        if (less(sum, wideBig)) { // carried out of 128 bits
            sticky = sticky || (sum.lo & 1U) != 0;
            sum = shiftRight(sum, 1);
            sum.hi |= kTopBit;
            return roundWide(big.negative(), sum, scale + 1, sticky);
        }
        return roundWide(big.negative(), sum, scale, sticky);
    }
    WideUnsigned difference = subtract(wideBig, shifted);
    if (sticky) // the exact difference lies strictly between this and one less
        difference = subtract(difference, {0, 1});
    return roundWide(big.negative(), difference, scale, sticky);
}

Extended operator*(const Extended& a, const Extended& b)
{
    if (a.isZero() || b.isZero())
        return Extended{};
    return roundWide(a.negative() != b.negative(), multiplyWide(a.significand(), b.significand()),
                    a.exponent() + b.exponent() - 126, false);
}

Extended operator/(const Extended& a, const Extended& b)
{
    if (a.isZero())
        return Extended{};
    // 66 quotient bits of a.significand / b.significand by restoring
    // division: a 64-bit result, a rounding bit and one to spare.
    const std::uint64_t divisor = b.significand();
    std::uint64_t rem = a.significand();
    WideUnsigned quotient;
    for (int i = 0; i < 66; ++i) {
        bool bit = false;
        if (i == 0) {
            bit = rem >= divisor;
        } else {
            const bool carry = (rem & kTopBit) != 0;
            rem <<= 1;
            bit = carry || rem >= divisor;
        }
        if (bit)
            rem -= divisor;
        quotient = add(shiftLeft(quotient, 1), {0, bit ? 1U : 0U});
    }
    return roundWide(a.negative() != b.negative(), quotient, a.exponent() - b.exponent() - 65, rem != 0);
}

int Extended::compare(const Extended& a, const Extended& b)
{
    const int sa = a.isZero() ? 0 : a.negative() ? -1 : 1;
    const int sb = b.isZero() ? 0 : b.negative() ? -1 : 1;
    if (sa != sb)
        return sa < sb ? -1 : 1;
    const int m = compareMagnitude(a, b);
    return sa < 0 ? -m : m;
}

} // namespace quorlen
