#include "engine/figures/number_text.h"

#include "engine/figures/extended_float.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace quorlen {

std::string integerText(std::int32_t value)
{
    std::array<char, 16> buf{};
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    return std::string(buf.data(), end);
}

namespace {

constexpr int kSignificant = 15;

// The magnitude's 15 significant digits, rounded half up, and the decimal
// exponent of the first one.
struct Digits {
    std::string digits; // exactly kSignificant characters
    int exponent = 0;
};

Digits significantDigits(long double magnitude)
{
    // Far more digits than needed, so that rounding them half up by hand
    // gives the same result as rounding the exact binary value.
    std::array<char, 96> buf{};
    std::snprintf(buf.data(), buf.size(), "%.40Le", magnitude);
    const std::string_view text(buf.data());
    const auto ePos = text.find('e');
    std::string mantissa;
    for (char c : text.substr(0, ePos))
        if (c != '.')
            mantissa += c;
    int exponent = 0;
    const auto expText = text.substr(ePos + 1);
    const auto* first = expText.data() + (expText.front() == '+' ? 1 : 0);
    std::from_chars(first, expText.data() + expText.size(), exponent);

    Digits out{mantissa.substr(0, kSignificant), exponent};
    if (mantissa[kSignificant] >= '5') {
        int i = kSignificant - 1;
        for (; i >= 0 && out.digits[static_cast<std::size_t>(i)] == '9'; --i)
            out.digits[static_cast<std::size_t>(i)] = '0';
        if (i >= 0) {
            ++out.digits[static_cast<std::size_t>(i)];
        } else {
            out.digits.pop_back();
            out.digits.insert(out.digits.begin(), '1');
            ++out.exponent;
        }
    }
    return out;
}

std::string withoutTrailingZeros(std::string digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits;
}

} // namespace

std::string decimalText(long double value, std::string_view decimalSeparator)
{
    if (value == 0.0L || std::isnan(value))
        return "0";
    if (std::isinf(value))
        return value < 0 ? "-INF" : "INF";

    std::string out = value < 0 ? "-" : "";
    const Digits d = significantDigits(std::fabs(value));
    const std::string digits = withoutTrailingZeros(d.digits);

    if (d.exponent < -4 || d.exponent >= kSignificant) {
        // Outside the positional range: d.ddddE[-]x
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += decimalSeparator;
            out += digits.substr(1);
        }
        out += 'E';
        out += std::to_string(d.exponent);
        return out;
    }
    if (d.exponent < 0) {
        out += '0';
        out += decimalSeparator;
        out.append(static_cast<std::size_t>(-d.exponent - 1), '0');
        out += digits;
        return out;
    }
    const auto intDigits = static_cast<std::size_t>(d.exponent) + 1;
    if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
    } else {
        out += digits.substr(0, intDigits);
        out += decimalSeparator;
        out += digits.substr(intDigits);
    }
    return out;
}

std::string tenthsText(std::int32_t tenths, std::string_view decimalSeparator)
{
    const long double value = static_cast<long double>(tenths) * static_cast<long double>(0.1);
    return decimalText(value, decimalSeparator);
}

std::string progressText(std::int32_t tenths, std::string_view decimalSeparator)
{
    return "Done: " + tenthsText(tenths, decimalSeparator) + "%";
}

} // namespace quorlen
