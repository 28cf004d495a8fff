#include "engine/figures/progress_meter.h"

#include "tests/engine/support/x87_figures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace quorlen {
namespace {

std::vector<std::string> texts(double total, int lines, const char* separator = ".")
{
    ProgressMeter meter(total, separator);
    std::vector<std::string> out;
    for (int i = 0; i < lines; ++i) {
        meter.addLine();
        out.emplace_back(meter.text());
    }
    return out;
}

TEST(ProgressMeter, ThreeLinesShowThirds)
{
    EXPECT_EQ(texts(3, 3), (std::vector<std::string>{"Done: 33.3%", "Done: 66.7%", "Done: 100%"}));
}

TEST(ProgressMeter, FirstLineOfLargeRuns)
{
    EXPECT_EQ(texts(1000, 1).front(), "Done: 0.1%");
    EXPECT_EQ(texts(2000, 1).front(), "Done: 0.1%");   // 0.05 + 0.05 rounds up
    EXPECT_EQ(texts(2001, 1).front(), "Done: 0%");
    EXPECT_EQ(texts(2.5e9, 1).front(), "Done: 0%");
    EXPECT_EQ(texts(4, 1, ",").front(), "Done: 25%");
    EXPECT_EQ(texts(8, 1, ",").front(), "Done: 12,5%");
}

TEST(ProgressMeter, EveryCompletedRunEndsOnHundred)
{
    for (int total : {1, 2, 3, 6, 7, 9, 11, 13, 97, 100, 333, 999, 1001, 4999, 12345, 99991}) {
        ProgressMeter meter(total, ".");
        std::int32_t last = 0;
        for (int i = 0; i < total; ++i) {
            meter.addLine();
            ASSERT_GE(meter.tenths(), last) << "total " << total << " line " << i;
            last = meter.tenths();
        }
        EXPECT_EQ(meter.text(), "Done: 100%") << "total " << total;
    }
}

// The chain in the x87 type itself, so only where long double is x87's; the
// extended type's own tests cover every platform.
class ProgressMeterX87 : public testing::Test {
protected:
    void SetUp() override
    {
        if (!test::kLongDoubleIsX87)
            GTEST_SKIP() << "long double here has " << std::numeric_limits<long double>::digits
                         << " significand bits, not the x87 type's 64";
    }
};

void expectSameAsReference(double total, std::uint64_t lines)
{
    ProgressMeter meter(total, ".");
    test::X87Progress reference(total);
    for (std::uint64_t i = 0; i < lines; ++i) {
        meter.addLine();
        const std::int32_t expected = reference.addLine();
        ASSERT_EQ(meter.tenths(), expected) << "total " << total << " line " << i + 1;
    }
}

TEST_F(ProgressMeterX87, EveryLineMatchesThePlainChainOfAdditions)
{
    // Small totals cross binades on almost every line; large ones run long
    // arithmetic stretches that the meter jumps over.
    for (int total = 1; total <= 64; ++total)
        expectSameAsReference(total, static_cast<std::uint64_t>(total));
    for (double total : {999.0, 1000.0, 1001.0, 2000.0, 2001.0, 4096.0, 65535.0, 123457.0, 1048576.0, 3000017.0})
        expectSameAsReference(total, static_cast<std::uint64_t>(total));
}

TEST_F(ProgressMeterX87, LongRunsMatchTheChainForTheirFirstMillionLines)
{
    for (double total : {25e6, 2.5e9, 4294967296.0, 1e15, 2147483647.0 * 3.0})
        expectSameAsReference(total, 1000000);
}

TEST(ProgressMeter, HugeRunsClimbToHundred)
{
    for (double total : {2.5e9, 4294967296.0, 1e10, 1e12}) {
        ProgressMeter meter(total, ".");
        meter.addLine();
        EXPECT_EQ(meter.text(), "Done: 0%");
        meter.addLines(static_cast<std::uint64_t>(total / 2) - 1);
        EXPECT_EQ(meter.tenths(), 500) << total;
        meter.addLines(static_cast<std::uint64_t>(total / 2));
        EXPECT_EQ(meter.text(), "Done: 100%") << total;
    }
}

TEST(ProgressMeter, ASumThatStopsGrowingKeepsItsText)
{
    // 100 / 1e40 is far below the double unit of the first sum: the sum
    // never moves past its first value.
    ProgressMeter meter(1e40, ".");
    for (int i = 0; i < 1000; ++i)
        meter.addLine();
    EXPECT_EQ(meter.text(), "Done: 0%");
}

} // namespace
} // namespace quorlen
