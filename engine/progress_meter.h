#pragma once

#include "extended_float.h"
#include "number_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorlen {

// The percentage a run has written. Each line adds 100 / total in extended
// precision to a sum stored as double; the shown value is
// trunc((sum + 0.05) × 10) tenths. The text is only formed again when the
// shown tenth moves, which keeps the per-line cost to a few float operations.
class ProgressMeter {
public:
    ProgressMeter(double total, std::string decimalSeparator)
        : increment_(100.0L / static_cast<long double>(total))
        , separator_(std::move(decimalSeparator))
    {
    }

    void addLine()
    {
        sum_ = static_cast<double>(static_cast<long double>(sum_) + increment_);
        const long double shown = (static_cast<long double>(sum_) + 0.05L) * 10.0L;
        // trunc(shown) >= n + 1 exactly when shown >= n + 1, for shown >= 0.
        if (shown >= nextTenth_)
            retext(shown);
    }

    std::string_view text() const { return text_; }
    std::int32_t tenths() const { return tenths_; }
    double sum() const { return sum_; }

private:
    void retext(long double shown)
    {
        tenths_ = static_cast<std::int32_t>(shown);
        nextTenth_ = static_cast<long double>(tenths_) + 1.0L;
        text_ = progressText(tenths_, separator_);
    }

    long double increment_;
    long double nextTenth_ = 0.0L;
    double sum_ = 0.0;
    std::int32_t tenths_ = 0;
    std::string separator_;
    std::string text_;
};

} // namespace quorlen
