#include "engine/figures/progress_meter.h"

#include "engine/figures/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorlen {

namespace {

long double shownValue(double sum)
{
    return (static_cast<long double>(sum) + 0.05L) * 10.0L;
}

} // namespace

ProgressMeter::ProgressMeter(double total, std::string decimalSeparator)
    : increment_(100.0L / static_cast<long double>(total))
    , separator_(std::move(decimalSeparator))
{
    if (total > 0) {
        nextSum_ = SumSequence(increment_).step(0.0);
        linesToNextTenth_ = 1;
    }
}

void ProgressMeter::reachNextTenth()
{
    const double sum = nextSum_;
    tenths_ = static_cast<std::int32_t>(shownValue(sum));
    text_ = progressText(tenths_, separator_);
    const auto hit = SumSequence(increment_).firstReaching(sum, tenths_ + 1);
    nextSum_ = hit.sum;
    // A sum that never moves again leaves the text as it is for good.
    linesToNextTenth_ = hit.steps != 0 ? hit.steps : std::numeric_limits<std::uint64_t>::max();
}

SumSequence::Hit SumSequence::firstReaching(double sum, std::int32_t tenths) const
{
    constexpr std::uint64_t kNever = 0;
    constexpr double kMaxSteps = 0x1p62;
    const long double threshold = tenths;
    const auto reached = [&](double s) { return shownValue(s) >= threshold; };

    std::uint64_t steps = 0;
    double cur = sum;
    for (;;) {
        // Three real steps; they settle the tie parity and measure D.
        double a = step(cur);
        double b = step(a);
        double c = step(b);
        for (double s : {a, b, c}) {
            ++steps;
            if (reached(s))
                return {steps, s};
        }
        const double d = c - b;
        if (c == cur)
            return {kNever, cur}; // the sum no longer grows
        int e = 0;
        std::frexp(a, &e);
        const double top = std::ldexp(1.0, e); // first power of two above a
        if (d <= 0 || c >= top) {
            cur = c;
            continue;
        }
        // Steps from c that stay clear of the binade's top.
        const long double room = static_cast<long double>(top) - c
            - 2.0L * (static_cast<long double>(d) + increment_);
        if (room <= 0) {
            cur = c;
            continue;
        }
        const double m = std::min(std::floor(static_cast<double>(room / d)), kMaxSteps);
        const auto at = [&](double i) { return c + i * d; }; // exact: a multiple of u below top
        double guess = std::ceil(static_cast<double>(
            (threshold / 10.0L - 0.05L - static_cast<long double>(c)) / static_cast<long double>(d)));
        guess = std::clamp(guess, 1.0, m + 1);
        while (guess > 1 && reached(at(guess - 1)))
            --guess;
        while (guess <= m && !reached(at(guess)))
            ++guess;
        if (guess <= m)
            return {steps + static_cast<std::uint64_t>(guess), at(guess)};
        steps += static_cast<std::uint64_t>(m);
        cur = at(m);
    }
}

} // namespace quorlen
