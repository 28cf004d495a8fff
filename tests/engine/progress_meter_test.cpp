#include "progress_meter.h"

#include <gtest/gtest.h>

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

TEST(ProgressMeter, ShownValueMatchesTheDefinitionOnEveryLine)
{
    // The meter only re-forms its text when the tenth moves; check that it
    // never misses a move against the plain per-line formula.
    for (int total : {7, 2001, 30000}) {
        ProgressMeter meter(total, ".");
        for (int i = 0; i < total; ++i) {
            meter.addLine();
            const long double shown = (static_cast<long double>(meter.sum()) + 0.05L) * 10.0L;
            ASSERT_EQ(meter.tenths(), static_cast<std::int32_t>(shown)) << "total " << total << " line " << i;
        }
    }
}

TEST(ProgressMeter, SumIsRoundedToDoubleAfterEachExtendedAddition)
{
    ProgressMeter meter(2.5e9, ".");
    meter.addLine();
    EXPECT_EQ(meter.sum(), static_cast<double>(100.0L / 2.5e9L));
    meter.addLine();
    const long double inc = 100.0L / 2.5e9L;
    EXPECT_EQ(meter.sum(), static_cast<double>(static_cast<long double>(static_cast<double>(inc)) + inc));
}

} // namespace
} // namespace quorlen
