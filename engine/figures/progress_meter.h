#pragma once

#include "engine/figures/extended.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorlen {

// The percentage a run has written. Line k's sum is the previous sum plus
// 100 / total, added in extended precision and stored as double; the shown
// value is trunc((sum + 0.05) × 10) tenths, with the text "Done: x%".
//
// That sum is a chain of dependent x87 additions, which would cost more per
// line than forming and writing the line itself. So the meter works out, at
// each change of the shown tenth, how many lines remain until the next one
// (exactly, see SumSequence), and a line only counts down.
class ProgressMeter {
public:
    ProgressMeter(double total, std::string decimalSeparator);

    void addLine()
    {
        if (--linesToNextTenth_ == 0) [[unlikely]]
            reachNextTenth();
    }

    // The same as n calls of addLine().
    void addLines(std::uint64_t n)
    {
        while (n >= linesToNextTenth_) {
            n -= linesToNextTenth_;
            reachNextTenth();
        }
        linesToNextTenth_ -= n;
    }

    std::string_view text() const { return text_; }
    std::int32_t tenths() const { return tenths_; }

private:
    void reachNextTenth();

    Extended increment_;
    std::string separator_;
    double nextSum_ = 0.0;              // the sum at the line where the tenth next moves
    std::uint64_t linesToNextTenth_ = 0;
    std::int32_t tenths_ = -1;
    std::string text_;
};

// The exact sequence of running sums, jumping over stretches where it is an
// arithmetic progression. Within one binade [2^e, 2^(e+1)) every sum is a
// multiple of the double's unit u there, so both roundings of sum + increment
// depend only on the increment, except for a tie at the last rounding, which
// leaves the sum's last bit even and so is settled after one step. Hence,
// after two steps inside a binade, each further step adds the same D, as long
// as sum + increment stays inside the binade.
class SumSequence {
public:
    explicit SumSequence(Extended increment) : increment_(increment) {}

    double step(double sum) const
    {
        return (Extended(sum) + increment_).toDouble();
    }

    struct Hit {
        std::uint64_t steps; // 0 when the sums never reach the threshold
        double sum;
    };
    // The first sum after `sum`, counting steps from 1, whose shown value
    // (sum + 0.05) × 10 reaches `tenths`.
    Hit firstReaching(double sum, std::int32_t tenths) const;

private:
    Extended increment_;
};

} // namespace quorlen
