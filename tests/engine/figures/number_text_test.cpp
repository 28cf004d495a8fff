#include "engine/figures/number_text.h"

#include "tests/engine/support/long_double_bridge.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace quorlen {
namespace {

TEST(IntegerText, PlainDecimalDigits)
{
    EXPECT_EQ(integerText(0), "0");
    EXPECT_EQ(integerText(12), "12");
    EXPECT_EQ(integerText(-7), "-7");
    EXPECT_EQ(integerText(std::numeric_limits<std::int32_t>::max()), "2147483647");
    EXPECT_EQ(integerText(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

struct DecimalCase {
    long double value;
    const char* separator;
    const char* text;
    friend void PrintTo(const DecimalCase& c, std::ostream* os) { *os << c.text; }
};

class DecimalTextTest : public testing::TestWithParam<DecimalCase> {};

TEST_P(DecimalTextTest, FifteenSignificantDigits)
{
    const auto& c = GetParam();
    EXPECT_EQ(decimalText(test::fromLongDouble(c.value), c.separator), c.text);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecimalTextTest, testing::Values(
    DecimalCase{0.0L, ".", "0"},
    DecimalCase{-0.0L, ".", "0"},
    DecimalCase{1.0L, ".", "1"},
    DecimalCase{100.0L, ".", "100"},
    DecimalCase{0.5L, ".", "0.5"},
    DecimalCase{0.5L, ",", "0,5"},
    DecimalCase{-2.25L, ".", "-2.25"},
    DecimalCase{1.0L / 3.0L, ".", "0.333333333333333"},
    DecimalCase{2.0L / 3.0L, ".", "0.666666666666667"},
    DecimalCase{0.0001L, ".", "0.0001"},
    DecimalCase{0.00012345L, ".", "0.00012345"},
    DecimalCase{0.99999999999999999L, ".", "1"},
    DecimalCase{999999999999999.4L, ".", "999999999999999"},
    DecimalCase{123456789012345.5L, ".", "123456789012346"},
    DecimalCase{1e15L, ".", "1E15"},
    DecimalCase{0.00001L, ".", "1E-5"},
    DecimalCase{2.5e-7L, ",", "2,5E-7"}));

TEST(TenthsText, EveryPercentShowsItsTenths)
{
    for (std::int32_t n = 0; n <= 1000; ++n) {
        std::string expected = std::to_string(n / 10);
        if (n % 10 != 0)
            expected += "," + std::to_string(n % 10);
        ASSERT_EQ(tenthsText(n, ","), expected) << "tenths " << n;
    }
}

TEST(ProgressText, FramesTheFigure)
{
    EXPECT_EQ(progressText(0, "."), "Done: 0%");
    EXPECT_EQ(progressText(333, "."), "Done: 33.3%");
    EXPECT_EQ(progressText(1000, "."), "Done: 100%");
    EXPECT_EQ(progressText(5, ","), "Done: 0,5%");
}

} // namespace
} // namespace quorlen
