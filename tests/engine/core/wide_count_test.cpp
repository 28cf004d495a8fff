#include "engine/core/wide_count.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace quorlen {
namespace {

WideCount wide(const char* digits)
{
    return WideCount::parse(digits).value();
}

TEST(WideCountTest, DecimalTextRoundTrips)
{
    for (const char* digits : {"0", "1", "9", "10", "18446744073709551615", "18446744073709551616",
                               "100000000000000000000", "10000000000000000000",
                               "115792089237316195423570985008687907853269984665640564039457584007913129639935"})
        EXPECT_EQ(wide(digits).toString(), digits);
}

TEST(WideCountTest, ParseRefusesWhatIsNotAWholeNumberInRange)
{
    for (const char* text : {"", "-1", "+1", " 1", "1 ", "1e3", "0x10", "1.0",
                             "115792089237316195423570985008687907853269984665640564039457584007913129639936"})
        EXPECT_FALSE(WideCount::parse(text).has_value()) << text;
    EXPECT_EQ(wide("007").toString(), "7");
}

TEST(WideCountTest, ArithmeticAcrossLimbs)
{
    const WideCount tenThousand(10000);
    EXPECT_EQ((tenThousand * tenThousand * tenThousand * tenThousand * tenThousand).toString(),
              "100000000000000000000");
    EXPECT_EQ((wide("18446744073709551615") + WideCount(1)).toString(), "18446744073709551616");
    EXPECT_EQ((wide("18446744073709551616") - WideCount(1)).toString(), "18446744073709551615");
    EXPECT_EQ((wide("340282366920938463463374607431768211456") - wide("340282366920938463463374607431768211455")),
              WideCount(1));
    const WideCount::Division d = wide("100000000000000000007").divMod(10);
    EXPECT_EQ(d.quotient.toString(), "10000000000000000000");
    EXPECT_EQ(d.remainder, 7u);
    EXPECT_LT(wide("18446744073709551616"), wide("18446744073709551617"));
    EXPECT_GT(wide("36893488147419103232"), wide("18446744073709551617"));
    EXPECT_DOUBLE_EQ(wide("100000000000000000000").toDouble(), 1e20);
}

TEST(WideCountTest, LeavingTheRangeThrows)
{
    const WideCount big = wide("340282366920938463463374607431768211456"); // 2^128
    EXPECT_THROW(big * big, std::overflow_error);
    EXPECT_THROW(WideCount(1) - WideCount(2), std::overflow_error);
    EXPECT_THROW(WideCount(1).divMod(0), std::domain_error);
}

} // namespace
} // namespace quorlen
