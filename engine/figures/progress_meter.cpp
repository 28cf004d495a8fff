#include "engine/figures/progress_meter.h"

#include "engine/figures/number_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorlen {

namespace {

// 0.05 rounded to 64 bits, as the rule reads it.
const Extended& twentieth()
{
    static const Extended value = Extended(5) / Extended(100);
    return value;
}

Extended shownValue(double sum)
{
    return (Extended(sum) + twentieth()) * Extended(10);
}

// 100 / total; only read when total > 0, and zero for a total without end.
Extended incrementFor(double total)
{
    return total > 0 && std::isfinite(total) ? Extended(100) / Extended(total) : Extended{};
}

} // namespace

ProgressMeter::ProgressMeter(double total, std::string decimalSeparator)
    : increment_(incrementFor(total))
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
    tenths_ = static_cast<std::int32_t>(shownValue(sum).truncated());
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
    const Extended threshold(tenths);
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
        const Extended room = Extended(top) - Extended(c) - Extended(2) * (Extended(d) + increment_);
        if (room <= Extended{}) {
            cur = c;
            continue;
        }
        const double m = std::min(std::floor((room / Extended(d)).toDouble()), kMaxSteps);
        const auto at = [&](double i) { return c + i * d; }; // exact: a multiple of u below top
        double guess = std::ceil(
            ((threshold / Extended(10) - twentieth() - Extended(c)) / Extended(d)).toDouble());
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
