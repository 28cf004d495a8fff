#include "engine/rows/kept_combinations.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace quorlen {
namespace {

// Every set of lists in every relative order of its own is kept by exactly
// one order, the first that puts it so; the first order keeps every set,
// the set of all lists is kept by every order, and a set kept stays kept
// with more lists (the forming of runs relies on it).
TEST(KeptSetsTest, EachRelativeOrderOfEachSetIsKeptOnceByTheFirstOrderThatHasIt)
{
    for (std::size_t k = 0; k <= 5; ++k) {
        std::map<std::vector<std::size_t>, std::uint64_t> keptBy; // a relative order: the order keeping it
        std::map<std::vector<std::size_t>, std::uint64_t> firstWith;
        for (std::uint64_t b = 0; b < columnOrderCount(k); ++b) {
            const ColumnOrder order = columnOrder(k, b);
            const std::uint32_t kept = keptSets(order);
            for (ColumnSet s = 0; s < (ColumnSet{1} << k); ++s) {
                std::vector<std::size_t> relative;
                for (std::size_t p = 0; p < k; ++p)
                    if ((s >> p) & 1)
                        relative.push_back(order[p]);
                firstWith.emplace(relative, b);
                if ((kept >> s) & 1) {
                    ASSERT_TRUE(keptBy.emplace(relative, b).second) << k << " lists, order " << b << ", set " << s;
                }
            }
            EXPECT_EQ(kept >> ((1u << k) - 1) & 1, 1u) << "every order keeps all its lists";
            for (ColumnSet s = 0; s < (ColumnSet{1} << k); ++s)
                for (std::size_t p = 0; p < k; ++p)
                    EXPECT_LE(kept >> s & 1, kept >> (s | 1u << p) & 1) << "a kept set stays kept with more lists";
        }
        EXPECT_EQ(keptBy, firstWith) << k << " lists";
        EXPECT_EQ(keptSets(columnOrder(k, 0)), k == 5 ? ~std::uint32_t{0} : (std::uint32_t{1} << (1u << k)) - 1);
    }
}

} // namespace
} // namespace quorlen
