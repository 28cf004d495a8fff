#pragma once

#include <chrono>
#include <cstdint>

namespace quorlen {

// Decides, for a pump hook called before every line, when the host should
// really deliver its pending events: on the first call, then whenever
// `interval` has passed since the last delivery. Reading the clock on every
// line would cost more than the line itself, so the clock is read every
// `stride` calls; the stride grows while reads come much closer together
// than the interval and falls back to 1 as soon as one read comes late, so
// lines of any length keep the window live.
template <typename Clock = std::chrono::steady_clock>
class PumpThrottle {
public:
    using Duration = typename Clock::duration;

    explicit PumpThrottle(Duration interval = std::chrono::milliseconds(4))
        : interval_(interval)
    {
    }

    bool due()
    {
        if (--countdown_ != 0) [[likely]]
            return false;
        return checkClock();
    }

private:
    static constexpr std::uint32_t kMaxStride = 1024;

    bool checkClock()
    {
        const auto now = Clock::now();
        if (first_) {
            first_ = false;
            lastCheck_ = lastDelivery_ = now;
            countdown_ = stride_;
            return true;
        }
        const auto sinceCheck = now - lastCheck_;
        lastCheck_ = now;
        if (sinceCheck > interval_ / 4)
            stride_ = 1;
        else if (sinceCheck < interval_ / 20 && stride_ < kMaxStride)
            stride_ *= 2;
        countdown_ = stride_;
        if (now - lastDelivery_ < interval_)
            return false;
        lastDelivery_ = now;
        return true;
    }

    Duration interval_;
    typename Clock::time_point lastCheck_{};
    typename Clock::time_point lastDelivery_{};
    std::uint32_t stride_ = 1;
    std::uint32_t countdown_ = 1;
    bool first_ = true;
};

} // namespace quorlen
