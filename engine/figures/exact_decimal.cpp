#include "engine/figures/exact_decimal.h"

#include <cstdint>
#include <vector>

namespace quorlen {

namespace {

constexpr std::uint32_t kLimb = 1000000000; // base 10^9, lowest limb first

void multiply(std::vector<std::uint32_t>& limbs, std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (auto& limb : limbs) {
        const std::uint64_t product = std::uint64_t{limb} * factor + carry;
        limb = static_cast<std::uint32_t>(product % kLimb);
        carry = product / kLimb;
    }
    while (carry != 0) {
        limbs.push_back(static_cast<std::uint32_t>(carry % kLimb));
        carry /= kLimb;
    }
}

// limbs × base^count, in steps that keep a limb's product inside 64 bits.
void multiplyByPower(std::vector<std::uint32_t>& limbs, std::uint32_t base, std::uint32_t stepFactor,
                     int stepCount, int count)
{
    for (; count >= stepCount; count -= stepCount)
        multiply(limbs, stepFactor);
    std::uint32_t rest = 1;
    for (; count > 0; --count)
        rest *= base;
    multiply(limbs, rest);
}

} // namespace

ExactDecimal exactDecimal(const Extended& value)
{
    if (value.isZero())
        return {};
    // magnitude = significand × 2^p: with p < 0 that is significand × 5^−p / 10^−p.
    const int p = value.exponent() - 63;
    std::vector<std::uint32_t> limbs;
    for (std::uint64_t s = value.significand(); s != 0; s /= kLimb)
        limbs.push_back(static_cast<std::uint32_t>(s % kLimb));
    if (p >= 0)
        multiplyByPower(limbs, 2, std::uint32_t{1} << 28, 28, p);
    else
        multiplyByPower(limbs, 5, 244140625, 12, -p); // 5^12

    std::string digits = std::to_string(limbs.back());
    for (auto it = limbs.rbegin() + 1; it != limbs.rend(); ++it) {
        const std::string part = std::to_string(*it);
        digits.append(9 - part.size(), '0');
        digits += part;
    }
    const int places = p < 0 ? -p : 0;
    const int exponent = static_cast<int>(digits.size()) - 1 - places;
    return {std::move(digits), exponent};
}

} // namespace quorlen
