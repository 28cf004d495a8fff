#include "progress_line.h"

#include <cmath>
#include <cstdio>

namespace quorlen::cli {

namespace {

std::string rateText(double perSecond)
{
    char text[32];
    if (perSecond >= 1e6)
        std::snprintf(text, sizeof text, "%.1f M ", perSecond / 1e6);
    else if (perSecond >= 1e3)
        std::snprintf(text, sizeof text, "%.1f k ", perSecond / 1e3);
    else
        std::snprintf(text, sizeof text, "%.0f ", perSecond);
    return text;
}

std::string durationText(double seconds)
{
    if (!std::isfinite(seconds) || seconds > 99.0 * 24 * 3600)
        return "--:--:--";
    const auto s = static_cast<long long>(std::llround(seconds));
    char text[32];
    if (s >= 24 * 3600)
        std::snprintf(text, sizeof text, "%lldd %02lld:%02lld:%02lld", s / 86400, s / 3600 % 24, s / 60 % 60, s % 60);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", s / 3600, s / 60 % 60, s % 60);
    return text;
}

} // namespace

std::string groupedDigits(const WideCount& n)
{
    const std::string digits = n.toString();
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return out;
}

std::string progressLine(const WideCount& written, const WideCount& total, std::chrono::duration<double> elapsed)
{
    const double done = written.toDouble();
    const double all = total.toDouble();
    // Tenths of a percent, rounded down, so 100% means every line is out.
    const double tenths = all > 0 ? std::floor(done / all * 1000.0) : 1000.0;
    const double percent = (written == total ? 1000.0 : std::min(999.0, tenths)) / 10.0;
    const double seconds = elapsed.count();
    const double rate = seconds > 0 ? done / seconds : 0.0;
    const double left = rate > 0 ? (all - done) / rate : INFINITY;
    char head[16];
    std::snprintf(head, sizeof head, "%5.1f%%", percent);
    return std::string(head) + "  " + groupedDigits(written) + " of " + groupedDigits(total) + " lines  "
           + rateText(rate) + "lines/s  " + durationText(left) + " left";
}

} // namespace quorlen::cli
