#include "engine/writer/piece_pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>

namespace quorlen {
namespace {

using namespace std::chrono_literals;

TEST(PiecePacerTest, APieceFillsThePieceTimeAtTheSpeedSeenAndAtMostDoubles)
{
    constexpr std::size_t kLargest = std::size_t{4} << 20;
    PiecePacer pacer(kLargest);
    EXPECT_EQ(pacer.next(), PiecePacer::kFirstPiece);
    struct Step {
        const char* what;
        std::size_t bytes;
        std::chrono::nanoseconds elapsed;
        std::size_t next;
    };
    const Step steps[]{
        {"a fast write doubles", 64 << 10, 10us, 128 << 10},
        {"a write the clock could not see doubles", 128 << 10, 0ns, 256 << 10},
        {"a slow write: 20 ms at its speed (1 MB/s)", 1'000'000, 1s, 20'000},
        {"a burst does not jump past doubling", 20'000, 1us, 40'000},
        {"a stalled output: one byte, the least", 10, 1h, 1},
        {"and back up by doubling", 1, 1ns, 2},
    };
    for (const Step& step : steps) {
        pacer.took(step.bytes, step.elapsed);
        EXPECT_EQ(pacer.next(), step.next) << step.what;
    }
    for (int i = 0; i < 40; ++i)
        pacer.took(pacer.next(), 1us);
    EXPECT_EQ(pacer.next(), kLargest) << "fast writes reach the whole block and stay there";
}

TEST(PiecePacerTest, NoPieceIsLargerThanTheLargest)
{
    for (const std::size_t largest : {std::size_t{1}, std::size_t{1000}, std::size_t{1001}}) {
        PiecePacer pacer(largest);
        EXPECT_EQ(pacer.next(), largest);
        pacer.took(1, 1h);
        for (int i = 0; i < 20; ++i)
            pacer.took(pacer.next(), 1us);
        EXPECT_EQ(pacer.next(), largest);
    }
}

} // namespace
} // namespace quorlen
