#include "engine/core/wide_count.h"

#include <algorithm>
#include <stdexcept>

namespace quorlen {

namespace {

// GCC's 128-bit type carries the limb products and the long division.
__extension__ using Wide = unsigned __int128;

[[noreturn]] void overflow()
{
    throw std::overflow_error("count out of range");
}

} // namespace

std::optional<WideCount> WideCount::parse(std::string_view digits)
{
    if (digits.empty())
        return std::nullopt;
    WideCount value;
    for (const char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        try {
            value = value * WideCount(10) + WideCount(static_cast<std::uint64_t>(c - '0'));
        } catch (const std::overflow_error&) {
            return std::nullopt;
        }
    }
    return value;
}

std::string WideCount::toString() const
{
    if (isZero())
        return "0";
    std::string out;
    WideCount rest = *this;
    while (!rest.isZero()) {
        // Nineteen digits at a time: 10^19 is the largest power of ten in 64 bits.
        constexpr std::uint64_t kChunk = 10'000'000'000'000'000'000u;
        const Division d = rest.divMod(kChunk);
        std::string digits = std::to_string(d.remainder);
        if (!d.quotient.isZero())
            digits.insert(0, 19 - digits.size(), '0');
        out.insert(0, digits);
        rest = d.quotient;
    }
    return out;
}

double WideCount::toDouble() const
{
    double value = 0;
    for (auto limb = limbs_.rbegin(); limb != limbs_.rend(); ++limb)
        value = value * 18446744073709551616.0 + static_cast<double>(*limb);
    return value;
}

WideCount::Division WideCount::divMod(std::uint64_t divisor) const
{
    if (divisor == 0)
        throw std::domain_error("division by zero");
    Division d;
    Wide remainder = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
        const Wide part = (remainder << 64) | limbs_[i];
        d.quotient.limbs_[i] = static_cast<std::uint64_t>(part / divisor);
        remainder = part % divisor;
    }
    d.remainder = static_cast<std::uint64_t>(remainder);
    return d;
}

WideCount operator+(const WideCount& a, const WideCount& b)
{
    WideCount sum;
    Wide carry = 0;
    for (std::size_t i = 0; i < sum.limbs_.size(); ++i) {
        const Wide s = Wide{a.limbs_[i]} + b.limbs_[i] + carry;
        sum.limbs_[i] = static_cast<std::uint64_t>(s);
        carry = s >> 64;
    }
    if (carry != 0)
        overflow();
    return sum;
}

WideCount operator-(const WideCount& a, const WideCount& b)
{
    if (a < b)
        overflow();
    WideCount difference;
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < difference.limbs_.size(); ++i) {
        const std::uint64_t x = a.limbs_[i];
        const std::uint64_t y = b.limbs_[i];
        difference.limbs_[i] = x - y - borrow;
        borrow = (x < y || (x == y && borrow != 0)) ? 1 : 0;
    }
    return difference;
}

WideCount operator*(const WideCount& a, const WideCount& b)
{
    constexpr std::size_t n = 4;
    std::array<std::uint64_t, 2 * n> product{};
    for (std::size_t i = 0; i < n; ++i) {
        Wide carry = 0;
        for (std::size_t j = 0; j < n; ++j) {
            const Wide p = Wide{a.limbs_[i]} * b.limbs_[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint64_t>(p);
            carry = p >> 64;
        }
        product[i + n] = static_cast<std::uint64_t>(carry);
    }
    if (std::any_of(product.begin() + n, product.end(), [](std::uint64_t limb) { return limb != 0; }))
        overflow();
    WideCount result;
    std::copy_n(product.begin(), n, result.limbs_.begin());
    return result;
}

std::strong_ordering operator<=>(const WideCount& a, const WideCount& b)
{
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i])
            return a.limbs_[i] <=> b.limbs_[i];
    }
    return std::strong_ordering::equal;
}

} // namespace quorlen
