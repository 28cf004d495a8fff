// The extended type's roundings on cases whose answer is known by hand, on
// any platform. The comparison with the x87 unit itself is in
// extended_x87_test.cpp.

#include "engine/figures/extended.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace quorlen {
namespace {

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

// significand × 2^(exponent − 63), exact.
Extended parts(std::uint64_t significand, std::int32_t exponent)
{
    return Extended::fromWide(false, 0, significand, exponent - 63, false);
}

void expectParts(const Extended& value, std::uint64_t significand, std::int32_t exponent)
{
    EXPECT_EQ(value.significand(), significand) << std::hex << value.significand();
    EXPECT_EQ(value.exponent(), exponent);
}

TEST(Extended, IntegersAndDoublesAreExact)
{
    expectParts(Extended(3), 0xc000000000000000U, 1);
    expectParts(Extended(INT64_MIN), kTop, 63);
    EXPECT_TRUE(Extended(INT64_MIN).negative());
    expectParts(Extended(0.1), 0xccccccccccccd000U, -4);
    EXPECT_TRUE(Extended(0).isZero());
    EXPECT_EQ(Extended(0.1).toDouble(), 0.1);
    EXPECT_EQ(Extended(-2.5).toDouble(), -2.5);
}

TEST(Extended, SumsRoundToNearestEven)
{
    const Extended twoTo63Plus1 = parts(kTop + 1, 63);
    expectParts(twoTo63Plus1 + Extended(0.5), kTop + 2, 63);     // tie, to even
    expectParts(twoTo63Plus1 + Extended(0.25), kTop + 1, 63);    // below half
    expectParts(parts(kTop + 3, 63) + Extended(0.5), kTop + 4, 63);
    expectParts(parts(kTop + 2, 63) + Extended(0.5), kTop + 2, 63);
    // A far smaller addend still decides a tie.
    expectParts(parts(kTop + 2, 63) + Extended(0.5) + Extended(0x1p-70), kTop + 2, 63);
    expectParts(twoTo63Plus1 + parts(kTop + 1, -1), kTop + 2, 63); // 0.5 + 2^-64 past the tie
    // Differences: 2^64 − 0.25 and − 0.5 round back to 2^64, − 0.75 does not.
    const Extended twoTo64 = parts(kTop, 64);
    expectParts(twoTo64 - Extended(0.25), kTop, 64);
    expectParts(twoTo64 - Extended(0.5), kTop, 64);
    expectParts(twoTo64 - Extended(0.75), ~std::uint64_t{0}, 63);
    expectParts(twoTo64 - Extended(0x1p-80), kTop, 64);
    EXPECT_TRUE((Extended(1.5) - Extended(1.5)).isZero());
    EXPECT_FALSE((Extended(1.5) - Extended(1.5)).negative());
}

TEST(Extended, ProductsAndQuotientsRoundToNearestEven)
{
    const Extended a((std::int64_t{1} << 32) + 1);
    expectParts(a * a, kTop + (std::uint64_t{1} << 32), 64);     // 2^64 + 2^33 + 1, tie to even
    expectParts(Extended(1) / Extended(3), 0xaaaaaaaaaaaaaaabU, -2);
    expectParts(Extended(5) / Extended(100), 0xcccccccccccccccdU, -5);
    expectParts(Extended(2) / Extended(3), 0xaaaaaaaaaaaaaaabU, -1);
    EXPECT_TRUE((Extended(-6) / Extended(3)).negative());
    expectParts(Extended(-6) / Extended(3), kTop, 1);
}

TEST(Extended, ToDoubleRoundsToNearestEvenAndTruncatedCutsTowardZero)
{
    EXPECT_EQ(parts(kTop + 0x400, 0).toDouble(), 1.0);                  // 1 + 2^-53: tie, to even
    EXPECT_EQ(parts(kTop + 0xc00, 0).toDouble(), 1.0 + 0x1p-51);        // 1 + 3 × 2^-53: tie, to even
    EXPECT_EQ(parts(kTop + 0x401, 0).toDouble(), 1.0 + 0x1p-52);
    EXPECT_EQ(parts(~std::uint64_t{0}, 0).toDouble(), 2.0);
    EXPECT_EQ(Extended(-7.9).truncated(), -7);
    EXPECT_EQ(Extended(0.999).truncated(), 0);
    EXPECT_EQ(Extended(1000.0).truncated(), 1000);
}

TEST(Extended, Comparisons)
{
    EXPECT_LT(Extended(-3), Extended(-2));
    EXPECT_LT(Extended(-1), Extended(0));
    EXPECT_LT(Extended(0), Extended(0x1p-100));
    EXPECT_EQ(Extended(0), -Extended(0));
    EXPECT_GT(parts(kTop + 1, 0), Extended(1));
}

TEST(Extended, LogarithmsAreLog2TimesTheRoundedLn2)
{
    EXPECT_TRUE(Extended::ln(1).isZero());
    expectParts(Extended::ln(2), 0xb17217f7d1cf79acU, -1);
    expectParts(Extended::ln(1024), 0xddce9df5c6435817U, 2); // 10 × the constant, exact
    expectParts(Extended::ln(8), 0x851591f9dd5b9b41U, 1);
    expectParts(Extended::ln(10), 0x935d8dddaaa8ac17U, 1);
}

TEST(Extended, Exponentials)
{
    expectParts(Extended::exp(0.0), kTop, 0);
    expectParts(Extended::exp(1.0), 0xadf85458a2bb4a9bU, 1);
}

} // namespace
} // namespace quorlen
