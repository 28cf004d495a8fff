#pragma once

#include <compare>
#include <concepts>
#include <cstdint>
#include <utility>

namespace quorlen {

// The extended real the figures are defined in: a sign, a 64-bit significand
// and a binary exponent, every operation rounded to the nearest 64-bit
// significand, ties to even, as an x87 unit does with its default control
// word. Built in software so that every platform shows the same figures.
//
// Finite values only, with a wider exponent than x87's: the figures stay far
// from both ends of its range.
class Extended {
public:
    constexpr Extended() = default; // zero

    template <std::integral I>
    explicit Extended(I value)
        : Extended(std::cmp_less(value, 0) ? fromMagnitude(true, ~static_cast<std::uint64_t>(value) + 1)
                             : fromMagnitude(false, static_cast<std::uint64_t>(value)))
    {
    }
    explicit Extended(double value);

    // Parts: the value is significand × 2^(exponent − 63), the significand's
    // top bit set unless the value is zero.
    bool negative() const { return negative_; }
    std::uint64_t significand() const { return significand_; }
    std::int32_t exponent() const { return exponent_; }
    bool isZero() const { return significand_ == 0; }

    // The nearest double, ties to even.
    double toDouble() const;
    // Truncated toward zero; the value must lie within ±2^63.
    std::int64_t truncated() const;

    Extended operator-() const;
    Extended abs() const;
    friend Extended operator+(const Extended& a, const Extended& b);
    friend Extended operator-(const Extended& a, const Extended& b) { return a + -b; }
    friend Extended operator*(const Extended& a, const Extended& b);
    // b must not be zero.
    friend Extended operator/(const Extended& a, const Extended& b);

    friend bool operator==(const Extended& a, const Extended& b) { return compare(a, b) == 0; }
    friend std::strong_ordering operator<=>(const Extended& a, const Extended& b) { return compare(a, b) <=> 0; }

    // ln n as x87's logarithm instruction is defined to give it: log2 n
    // times its ln 2 constant (ln 2 rounded to 64 bits), rounded once. (The
    // units' microcode lands within one unit of that.)
    static Extended ln(std::uint32_t n);
    // e^x correctly rounded, for 0 <= x < 16.
    static Extended exp(double x);

    // The 128-bit number high:low times 2^scale, rounded; `sticky` says the
    // exact value is a little more than that.
    static Extended fromWide(bool negative, std::uint64_t high, std::uint64_t low, std::int32_t scale, bool sticky);

private:
    static Extended rounded(bool negative, std::uint64_t significand, std::int32_t exponent, std::uint64_t rest,
                            bool sticky);
    static Extended fromMagnitude(bool negative, std::uint64_t magnitude);
    static int compare(const Extended& a, const Extended& b);

    bool negative_ = false;
    std::int32_t exponent_ = 0;
    std::uint64_t significand_ = 0;
};

} // namespace quorlen
