#include "selection.h"

#include <vector>

namespace quorlen::cli {

namespace {

// floor(k * total / n) for k <= n, exact at any size: k * total may not fit
// in 256 bits, so the quotient and a remainder below n are carried instead,
// one bit of total at a time.
WideCount shareOf(const WideCount& k, const WideCount& total, const WideCount& n)
{
    if (k == n)
        return total;
    std::vector<bool> bits; // of total, least significant first
    for (WideCount rest = total; !rest.isZero();) {
        const WideCount::Division half = rest.divMod(2);
        bits.push_back(half.remainder != 0);
        rest = half.quotient;
    }
    // k * (the bits taken so far) == quotient * n + remainder
    WideCount quotient, remainder;
    const auto add = [&](WideCount value) { // value < n
        if (remainder >= n - value) {
            remainder -= n - value;
            quotient += 1;
        } else {
            remainder += value;
        }
    };
    for (auto bit = bits.rbegin(); bit != bits.rend(); ++bit) {
        quotient += quotient;
        add(remainder);
        if (*bit)
            add(k);
    }
    return quotient;
}

} // namespace

LineRange selectedRange(const Selection& s, const WideCount& total)
{
    const WideCount partFirst = shareOf(s.part - 1, total, s.parts);
    const WideCount partLines = shareOf(s.part, total, s.parts) - partFirst;
    const WideCount skipped = min(s.skip, partLines);
    WideCount count = partLines - skipped;
    if (s.limit)
        count = min(count, *s.limit);
    return {partFirst + skipped, count};
}

LineRange partRange(const Selection& s, const WideCount& total)
{
    return selectedRange({s.part, s.parts, WideCount(), std::nullopt}, total);
}

Resume resumeAfter(const Selection& s, const LineRange& range, const WideCount& written)
{
    Resume r{s.skip + written, std::nullopt};
    if (s.limit)
        r.limit = range.count - written;
    return r;
}

} // namespace quorlen::cli
