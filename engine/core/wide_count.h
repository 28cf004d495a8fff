#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorlen {

// An exact unsigned whole number of 256 bits: line counts and byte sizes of
// whole runs. Five columns of 2^31 lines give 2^155 lines, and their bytes a
// few dozen bits more, so 256 bits hold every figure a run can reach.
// Arithmetic that would leave the range throws std::overflow_error.
class WideCount {
public:
    constexpr WideCount() = default;
    constexpr WideCount(std::uint64_t value) : limbs_{value, 0, 0, 0} {} // NOLINT: a count is a count

    // Decimal digits only, no sign, no blanks; nullopt for anything else or
    // a value beyond the range.
    static std::optional<WideCount> parse(std::string_view digits);

    std::string toString() const;
    double toDouble() const;
    bool fitsIn64() const { return limbs_[1] == 0 && limbs_[2] == 0 && limbs_[3] == 0; }
    // The value; only meaningful when fitsIn64().
    std::uint64_t low64() const { return limbs_[0]; }
    bool isZero() const { return fitsIn64() && limbs_[0] == 0; }

    struct Division;
    // Quotient and remainder by a non-zero divisor.
    Division divMod(std::uint64_t divisor) const;

    friend WideCount operator+(const WideCount& a, const WideCount& b);
    // Throws when b > a.
    friend WideCount operator-(const WideCount& a, const WideCount& b);
    friend WideCount operator*(const WideCount& a, const WideCount& b);
    WideCount& operator+=(const WideCount& b) { return *this = *this + b; }
    WideCount& operator-=(const WideCount& b) { return *this = *this - b; }
    WideCount& operator*=(const WideCount& b) { return *this = *this * b; }

    friend std::strong_ordering operator<=>(const WideCount& a, const WideCount& b);
    friend bool operator==(const WideCount& a, const WideCount& b) = default;

private:
    std::array<std::uint64_t, 4> limbs_{}; // least significant first
};

struct WideCount::Division {
    WideCount quotient;
    std::uint64_t remainder = 0;
};

inline WideCount min(const WideCount& a, const WideCount& b) { return b < a ? b : a; }

} // namespace quorlen
