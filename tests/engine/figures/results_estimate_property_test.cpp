// The estimate against exact arithmetic on random counts: the exact form
// whenever the product fits 32 bits, else the right exponent and a mantissa
// that is the product's leading two digits, truncated, or one tenth below
// (the sum of logarithms is rounded to double after each addition).

#include "engine/figures/results_estimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quorlen {
namespace {

// Just enough of an unsigned big integer: multiply by 32 bits, print.
class BigUnsigned {
public:
    void multiply(std::uint32_t factor)
    {
        std::uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint64_t product = std::uint64_t{limb} * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    std::string decimal() const
    {
        std::vector<std::uint32_t> n = limbs_;
        std::string out;
        while (!(n.size() == 1 && n[0] == 0)) {
            std::uint64_t rem = 0;
            for (auto it = n.rbegin(); it != n.rend(); ++it) {
                const std::uint64_t cur = (rem << 32) | *it;
                *it = static_cast<std::uint32_t>(cur / 10);
                rem = cur % 10;
            }
            out.push_back(static_cast<char>('0' + rem));
            while (n.size() > 1 && n.back() == 0)
                n.pop_back();
        }
        std::reverse(out.begin(), out.end());
        return out.empty() ? "0" : out;
    }

private:
    std::vector<std::uint32_t> limbs_{1};
};

struct Expected {
    bool exact;
    std::string digits; // the product in decimal
};

Expected exactProduct(const SlotCounts& counts)
{
    BigUnsigned product;
    for (auto c : counts)
        product.multiply(static_cast<std::uint32_t>(std::max(c, 1)));
    std::string digits = product.decimal();
    const bool fits = digits.size() < 10 || (digits.size() == 10 && digits <= "2147483647");
    return {fits, digits};
}

SlotCounts randomCounts(std::mt19937_64& rng)
{
    // Log-uniform counts reach every magnitude; some slots unused (1) or
    // ticked but empty (0).
    std::uniform_real_distribution<double> magnitude(0.0, std::log(2147483647.0));
    std::uniform_int_distribution<int> kind(0, 5);
    SlotCounts counts{};
    for (auto& c : counts) {
        const int k = kind(rng);
        c = k == 0 ? 1 : k == 1 ? 0 : static_cast<std::int32_t>(std::exp(magnitude(rng)));
    }
    return counts;
}

TEST(ResultsEstimateProperty, AgreesWithExactArithmetic)
{
    std::mt19937_64 rng(20261215);
    int exactCases = 0;
    int exponentCases = 0;
    for (int i = 0; i < 20000; ++i) {
        const SlotCounts counts = randomCounts(rng);
        const Expected expected = exactProduct(counts);
        const std::string caption = resultsCaption(counts, ".");
        const std::string where = "counts " + std::to_string(counts[0]) + " " + std::to_string(counts[1]) + " "
            + std::to_string(counts[2]) + " " + std::to_string(counts[3]) + " " + std::to_string(counts[4]);

        if (expected.exact) {
            ++exactCases;
            ASSERT_EQ(caption, "Results: " + expected.digits) << where;
            continue;
        }
        ++exponentCases;
        const std::string exponent = std::to_string(expected.digits.size() - 1);
        const int lead = (expected.digits[0] - '0') * 10 + (expected.digits[1] - '0');
        const auto form = [&](int tenths) {
            std::string m = std::to_string(tenths / 10);
            if (tenths % 10 != 0)
                m += "." + std::to_string(tenths % 10);
            return "Results: " + m + "e" + exponent;
        };
        ASSERT_TRUE(caption == form(lead) || (lead > 10 && caption == form(lead - 1)))
            << where << ": " << caption << " for " << expected.digits;
    }
    // The generator must exercise both forms.
    EXPECT_GT(exactCases, 1000);
    EXPECT_GT(exponentCases, 1000);
}

} // namespace
} // namespace quorlen
