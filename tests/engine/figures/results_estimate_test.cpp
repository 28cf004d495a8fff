#include "engine/figures/results_estimate.h"

#include <gtest/gtest.h>

namespace quorlen {
namespace {

struct EstimateCase {
    const char* name;
    SlotCounts counts;
    const char* separator;
    const char* caption;
    friend void PrintTo(const EstimateCase& c, std::ostream* os) { *os << c.name; }
};

class ResultsEstimateTest : public testing::TestWithParam<EstimateCase> {};

TEST_P(ResultsEstimateTest, Caption)
{
    const auto& c = GetParam();
    EXPECT_EQ(resultsCaption(c.counts, c.separator), c.caption);
}

INSTANTIATE_TEST_SUITE_P(Table, ResultsEstimateTest, testing::Values(
    EstimateCase{"AllOnes", {1, 1, 1, 1, 1}, ".", "Results: 1"},
    EstimateCase{"ZerosCountOne", {0, 0, 1, 1, 1}, ".", "Results: 1"},
    EstimateCase{"ThreeByFour", {3, 4, 1, 1, 1}, ".", "Results: 12"},
    EstimateCase{"JustBelowLimit", {46340, 46341, 1, 1, 1}, ".", "Results: 2147441940"},
    EstimateCase{"SquareOf46341", {46341, 46341, 1, 1, 1}, ".", "Results: 2.1e9"},
    EstimateCase{"ExactlyLimitIsExact", {2147483647, 1, 1, 1, 1}, ".", "Results: 2147483647"},
    EstimateCase{"ThreeSlots2147", {1000, 1000, 2147, 1, 1}, ".", "Results: 2147000000"},
    EstimateCase{"ThreeSlots2148", {1000, 1000, 2148, 1, 1}, ".", "Results: 2.1e9"},
    EstimateCase{"OneOverLimit", {65536, 32768, 1, 1, 1}, ".", "Results: 2.1e9"},
    EstimateCase{"TwoToThe32", {65536, 65536, 1, 1, 1}, ".", "Results: 4.2e9"},
    EstimateCase{"RoundNumberShowsTenthLower", {50000, 50000, 1, 1, 1}, ".", "Results: 2.4e9"},
    EstimateCase{"NinesTruncate", {99999, 99999, 1, 1, 1}, ".", "Results: 9.9e9"},
    EstimateCase{"PowerOfTen", {100000, 100000, 1, 1, 1}, ".", "Results: 1e10"},
    EstimateCase{"FiveThousands", {1000, 1000, 1000, 1000, 1000}, ".", "Results: 1e15"},
    EstimateCase{"FiveTwoHundreds", {200, 200, 200, 200, 200}, ".", "Results: 3.2e11"},
    EstimateCase{"OverflowInLastSlot", {1, 1, 1, 46341, 46341}, ".", "Results: 2.1e9"},
    EstimateCase{"CommaLocale", {46341, 46341, 1, 1, 1}, ",", "Results: 2,1e9"},
    EstimateCase{"CommaLocaleWholeMantissa", {100000, 100000, 1, 1, 1}, ",", "Results: 1e10"}),
    [](const testing::TestParamInfo<EstimateCase>& p) { return std::string(p.param.name); });

} // namespace
} // namespace quorlen
