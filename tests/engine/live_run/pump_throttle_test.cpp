#include "engine/live_run/pump_throttle.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quorlen {
namespace {

// A clock the test moves by hand.
struct FakeClock {
    using duration = std::chrono::nanoseconds;
    using rep = duration::rep;
    using period = duration::period;
    using time_point = std::chrono::time_point<FakeClock>;
    [[maybe_unused]] static constexpr bool is_steady = true; // a clock's member; nothing here asks it
    static inline time_point current{};
    static inline long reads = 0;
    static time_point now()
    {
        ++reads;
        return current;
    }
};

using std::chrono::microseconds;
using std::chrono::milliseconds;

class PumpThrottleTest : public testing::Test {
protected:
    void SetUp() override
    {
        FakeClock::current = {};
        FakeClock::reads = 0;
    }
};

TEST_F(PumpThrottleTest, FirstCallDelivers)
{
    PumpThrottle<FakeClock> throttle(milliseconds(4));
    EXPECT_TRUE(throttle.due());
    EXPECT_FALSE(throttle.due());
}

TEST_F(PumpThrottleTest, FastLinesDeliverOncePerIntervalWithFewClockReads)
{
    PumpThrottle<FakeClock> throttle(milliseconds(4));
    int deliveries = 0;
    // 100 ms of lines at 10 ns each.
    for (int i = 0; i < 10'000'000; ++i) {
        FakeClock::current += std::chrono::nanoseconds(10);
        if (throttle.due())
            ++deliveries;
    }
    EXPECT_GE(deliveries, 20);
    EXPECT_LE(deliveries, 26);
    EXPECT_LT(FakeClock::reads, 20'000); // far fewer than one per line
}

TEST_F(PumpThrottleTest, LinesTurningSlowAreNoticedAtTheNextClockRead)
{
    PumpThrottle<FakeClock> throttle(milliseconds(4));
    for (int i = 0; i < 100'000; ++i) {
        FakeClock::current += std::chrono::nanoseconds(10);
        throttle.due();
    }
    // Lines now take 1 ms each: at most one full stride passes before the
    // throttle reads the clock; from then on it delivers every interval.
    int firstDelivery = -1;
    auto lastDelivery = FakeClock::current;
    std::chrono::nanoseconds longestGapAfterwards{0};
    for (int i = 0; i < 3000; ++i) {
        FakeClock::current += milliseconds(1);
        if (!throttle.due())
            continue;
        if (firstDelivery < 0)
            firstDelivery = i;
        else
            longestGapAfterwards = std::max(longestGapAfterwards, FakeClock::current - lastDelivery);
        lastDelivery = FakeClock::current;
    }
    EXPECT_GE(firstDelivery, 0);
    EXPECT_LE(firstDelivery, 1024);
    EXPECT_LE(longestGapAfterwards, milliseconds(5));
}

} // namespace
} // namespace quorlen
