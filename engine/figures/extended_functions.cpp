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
// ln(j / 64) × rounded ln 2 / ln 2 for j = 45 … 91, with 128 fraction bits:
// the steps that bring a count within 1/128 of a power of two.
struct SignedWide {
    bool negative;
    WideUnsigned magnitude;
};
constexpr int kFirstStep = 45;
constexpr SignedWide kScaledLnSteps[] = {
    {true, {0x5a2b20fa71a85069U, 0xaf2a767895341811U}}, // 45/64
    {true, {0x548ab81ce28f5f38U, 0x5a7a26be08e2bc20U}}, // 46/64
    {true, {0x4f0949dcccc60ed5U, 0x459ba730b840829cU}}, // 47/64
    {true, {0x49a58844d36e49e1U, 0x0623130609bc2fcaU}}, // 48/64
    {true, {0x445e3a089f91ef78U, 0xe3062f6da6f3de59U}}, // 49/64
    {true, {0x3f3238d96766f2fbU, 0x45c8a0d9037770fbU}}, // 50/64
    {true, {0x3a206fe4cabcf6b0U, 0x4302ca97e4b454c0U}}, // 51/64
    {true, {0x3527da7915b3c6deU, 0x680a887e5fe3999cU}}, // 52/64
    {true, {0x304782caa3478376U, 0xf551b4f523ec9ca8U}}, // 53/64
    {true, {0x2b7e80d6a87b63f7U, 0x126939121d348f5dU}}, // 54/64
    {true, {0x26cbf9602b202c5fU, 0x5c1b428b3930d44aU}}, // 55/64
    {true, {0x222f1d044fc8f7bcU, 0x718317b6d379ef2cU}}, // 56/64
    {true, {0x1da727638446a250U, 0x10f4a14b4ca2a450U}}, // 57/64
    {true, {0x19335e5d594988aeU, 0x250dee12d3addc14U}}, // 58/64
    {true, {0x14d3115d207eac5dU, 0xae2a5bbc9ff4dd3eU}}, // 59/64
    {true, {0x108598b59e3a0688U, 0xa90763728b77e847U}}, // 60/64
    {true, {0x0c4a550a4fd9a19aU, 0x8fa8e8d3f7467d88U}}, // 61/64
    {true, {0x0820aec4f3a22238U, 0x0e18b76dc49c7143U}}, // 62/64
    {true, {0x0408159624d611d2U, 0x7dc93dc2e6f24ec0U}}, // 63/64
    {false, {0x0000000000000000U, 0x0000000000000000U}}, // 64/64
    {false, {0x03f815161f807c79U, 0xf51127151e60ade7U}}, // 65/64
    {false, {0x07e0a6c39e0cc013U, 0x40a5fadb3eceb46aU}}, // 66/64
    {false, {0x0bba2c7b196e7e23U, 0x1e0ccdafb70b1f22U}}, // 67/64
    {false, {0x0f85186008b15330U, 0xc320486e2507db09U}}, // 68/64
    {false, {0x1341d7961bd1d092U, 0x9f62c63bed611416U}}, // 69/64
    {false, {0x16f0d28ae56b4b9bU, 0xeb9897dcaaca5856U}}, // 70/64
    {false, {0x1a926d3a4ad56365U, 0x13ec821bfc3dbcd1U}}, // 71/64
    {false, {0x1e27076e2af2e5e9U, 0xf3b9d9f3ec87a06dU}}, // 72/64
    {false, {0x21aefcf9a11cb2cdU, 0x39287627e5e441ceU}}, // 73/64
    {false, {0x252aa5f03fea4698U, 0x170e4b1cb7dc1bd5U}}, // 74/64
    {false, {0x289a56d996fa3ccfU, 0xb4144c20f2cc5f3cU}}, // 75/64
    {false, {0x2bfe60e14f27a790U, 0xf52e71babd198b7aU}}, // 76/64
    {false, {0x2f57120421b21237U, 0xd545f62a7510f508U}}, // 77/64
    {false, {0x32a4b539e8ad68ecU, 0x91d2647b9660369bU}}, // 78/64
    {false, {0x35e7929d017fe5b1U, 0xad30423401bf885aU}}, // 79/64
    {false, {0x391fef8f35344358U, 0x5d1baf937e444783U}}, // 80/64
    {false, {0x3c4e0edc55e5cbd3U, 0xe773b3e7d90f40daU}}, // 81/64
    {false, {0x3f7230dabc7c551aU, 0xbde5c335264ec513U}}, // 82/64
    {false, {0x428c9389ce438d7dU, 0xe429a8dd7a29ba8dU}}, // 83/64
    {false, {0x459d72aeae98380eU, 0x8859d54322c9e10aU}}, // 84/64
    {false, {0x48a507ef3de59689U, 0x203bf801a34c228cU}}, // 85/64
    {false, {0x4ba38aeb8474c270U, 0xca352935afa9f8d8U}}, // 86/64
    {false, {0x4e993155a517a71cU, 0xd4cefee72295f423U}}, // 87/64
    {false, {0x51862f08717b09f4U, 0x46c90de1488ae434U}}, // 88/64
    {false, {0x546ab61cb7e0b427U, 0x3eb3839f447780cfU}}, // 89/64
    {false, {0x5746f6fd60272942U, 0x50d589876acbe7efU}}, // 90/64
    {false, {0x5a1b207a6c52bb11U, 0x26725fcacca27738U}}, // 91/64
};

// ln 2 with 120 fraction bits.
constexpr WideUnsigned kLn2{0xb17217f7d1cf79U, 0xabc9e3b39803f2f7U};
constexpr WideUnsigned kOne120{std::uint64_t{1} << 56, 0};

// num / den with 128 fraction bits, for num < den < 2^48.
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
    // n = 2^e × (j / 64) × m with j in 45 … 91 and m within 1/180 of 1;
    // ln m = 2 atanh z, z = (64 n − j 2^e) / (64 n + j 2^e), whose odd series
    // gains fifteen bits a term.
    const std::uint64_t wide = n;
    int e = 31;
    while ((wide >> e) == 0)
        --e;
    const auto stepAt = [&](int exponent) { return (64 * wide + (std::uint64_t{1} << (exponent - 1))) >> exponent; };
    std::uint64_t j = stepAt(e);
    if (j > 91)
        j = stepAt(++e);
    const std::uint64_t scaledN = 64 * wide;
    const std::uint64_t scaledStep = j << e;
    const bool below = scaledN < scaledStep;
    const WideUnsigned z = fraction128(below ? scaledStep - scaledN : scaledN - scaledStep, scaledN + scaledStep);

    const WideUnsigned zSquared = multiplyShifted(z, z, 128);
    WideUnsigned sum = z;
    WideUnsigned power = z;
    for (std::uint64_t k = 3;; k += 2) {
        power = multiplyShifted(power, zSquared, 128);
        const WideUnsigned term = divideSmall(power, k);
        if (term == WideUnsigned{})
            break;
        sum = add(sum, term);
    }
    // Everything × rounded ln 2 / ln 2, with 120 fraction bits: e ln 2 exact,
    // then ln(j / 64) and ln m.
    WideUnsigned total = shiftLeft(multiplyWide(kLn2Rounded, static_cast<std::uint64_t>(e)), 56);
    const SignedWide& step = kScaledLnSteps[j - kFirstStep];
    const WideUnsigned stepPart = shiftRight(step.magnitude, 8);
    total = step.negative ? subtract(total, stepPart) : add(total, stepPart);
    const WideUnsigned lnM = shiftRight(multiplyShifted(shiftLeft(sum, 1), kRoundedLn2OverLn2, 127), 8);
    total = below ? subtract(total, lnM) : add(total, lnM);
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
