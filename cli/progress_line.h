#pragma once

#include "engine/core/wide_count.h"

#include <chrono>
#include <string>

namespace quorlen::cli {

// The one-line progress report of a run on a terminal: percent, lines
// written, lines per second and the time left.
std::string progressLine(const WideCount& written, const WideCount& total, std::chrono::duration<double> elapsed);

// Digits in groups of three: 1,234,567.
std::string groupedDigits(const WideCount& n);

// Decides when a terminal's progress line is drawn again: a few times a
// second, and once more at the end.
class ProgressRedraw {
public:
    using Clock = std::chrono::steady_clock;
    explicit ProgressRedraw(Clock::time_point start) : start_(start), last_(start) {}

    bool due(Clock::time_point now)
    {
        if (now - last_ < std::chrono::milliseconds(200))
            return false;
        last_ = now;
        return true;
    }
    std::chrono::duration<double> elapsed(Clock::time_point now) const { return now - start_; }

private:
    Clock::time_point start_;
    Clock::time_point last_;
};

} // namespace quorlen::cli
