#pragma once

// The figures as first defined: in the x87 long double, with the C library's
// logl, expl and "%.40Le". The reference the engine's extended type is
// checked against on x86-64.

#include "engine/lists/keyword_slot.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <string_view>

namespace quorlen::test {

// Whether this compiler's long double is the x87 type these references need
// (wasm32's is 128 bits wide, arm64's 64).
inline constexpr bool kLongDoubleIsX87 = std::numeric_limits<long double>::digits == 64;

inline std::string x87DecimalText(long double value, std::string_view separator)
{
    constexpr std::size_t kSignificant = 15;
    if (value == 0.0L)
        return "0";
    std::string out = value < 0 ? "-" : "";
    std::array<char, 96> buf{};
    std::snprintf(buf.data(), buf.size(), "%.40Le", std::fabs(value));
    const std::string text(buf.data());
    const auto ePos = text.find('e');
    std::string digits;
    for (char c : text.substr(0, ePos))
        if (c != '.')
            digits += c;
    int exponent = std::stoi(text.substr(ePos + 1));
    const bool up = digits[kSignificant] >= '5';
    digits.resize(kSignificant);
    if (up) {
        std::size_t i = kSignificant;
        for (; i > 0 && digits[i - 1] == '9'; --i)
            digits[i - 1] = '0';
        if (i > 0) {
            ++digits[i - 1];
        } else {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        }
    }
    while (digits.back() == '0')
        digits.pop_back();
    if (exponent < -4 || exponent >= static_cast<int>(kSignificant)) {
        out += digits.substr(0, 1);
        if (digits.size() > 1)
            out += std::string(separator) + digits.substr(1);
        return out + "E" + std::to_string(exponent);
    }
    if (exponent < 0)
        return out + "0" + std::string(separator) + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole)
        return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + std::string(separator) + digits.substr(whole);
}

inline std::string x87Caption(const SlotCounts& counts, std::string_view separator)
{
    const long double ln10 = std::log(10.0L);
    std::int64_t product = 1;
    double logSum = 0.0;
    for (std::int32_t count : counts) {
        const long double c = count <= 0 ? 1 : count;
        logSum = static_cast<double>(static_cast<long double>(logSum) + logl(c) / ln10);
        product = product <= std::numeric_limits<std::int32_t>::max() ? product * static_cast<std::int64_t>(c) : product;
    }
    if (product <= std::numeric_limits<std::int32_t>::max())
        return "Results: " + std::to_string(product);
    const auto exponent = static_cast<std::int32_t>(logSum);
    const double fraction = logSum - exponent;
    const auto argument = static_cast<double>(static_cast<long double>(fraction) * ln10);
    const auto tenths = static_cast<std::int32_t>(expl(static_cast<long double>(argument)) * 10.0L);
    return "Results: " + x87DecimalText(static_cast<long double>(tenths) * static_cast<long double>(0.1), separator)
        + "e" + std::to_string(exponent);
}

// The progress figure line by line: a chain of extended additions.
class X87Progress {
public:
    explicit X87Progress(double total) : increment_(100.0L / static_cast<long double>(total)) {}
    std::int32_t addLine()
    {
        sum_ = static_cast<double>(static_cast<long double>(sum_) + increment_);
        return static_cast<std::int32_t>((static_cast<long double>(sum_) + 0.05L) * 10.0L);
    }

private:
    long double increment_;
    double sum_ = 0.0;
};

} // namespace quorlen::test
