#include "tables/cell_number.h"

#include "engine/core/decimal_text.h"

#include <array>
#include <charconv>
#include <cmath>

namespace quorlen {

std::string numberText(std::string_view stored)
{
    double value = 0;
    const auto [end, error] = doubleFromChars(stored.data(), stored.data() + stored.size(), value);
    if (error != std::errc() || end != stored.data() + stored.size() || !std::isfinite(value))
        return std::string(stored);
    if (value == 0)
        return "0"; // minus zero too
    const double size = std::fabs(value);
    const auto format = size >= 1e-4 && size < 1e15 ? std::chars_format::fixed : std::chars_format::scientific;
    std::array<char, 400> buffer{};
    const auto written = doubleToChars(buffer.data(), buffer.data() + buffer.size(), value, format);
    std::string text(buffer.data(), written.ptr);
    if (const std::size_t e = text.find('e'); e != std::string::npos)
        text[e] = 'E';
    return text;
}

} // namespace quorlen
