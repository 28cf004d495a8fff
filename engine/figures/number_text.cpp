#include "engine/figures/number_text.h"

#include "engine/figures/exact_decimal.h"

#include <array>
#include <charconv>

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

// Rounds digits (most significant first) at `count`, carrying into the
// exponent when they were all nines. Half up, or half to even on an exact tie.
void roundDigits(std::string& digits, int& exponent, std::size_t count, bool halfEven)
{
    if (digits.size() <= count) {
        digits.append(count - digits.size(), '0');
        return;
    }
    const char next = digits[count];
    const bool beyond = digits.find_first_not_of('0', count + 1) != std::string::npos;
    const bool odd = count > 0 && (digits[count - 1] - '0') % 2 != 0;
    const bool up = next > '5' || (next == '5' && (!halfEven || beyond || odd));
    digits.resize(count);
    if (!up)
        return;
    std::size_t i = count;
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

Digits significantDigits(const Extended& magnitude)
{
    // The rule rounds twice: to 41 significant digits, to nearest, as a
    // "%.40e" conversion gives them, and those half up to 15.
    constexpr std::size_t kFirstRounding = 41;
    ExactDecimal exact = exactDecimal(magnitude);
    roundDigits(exact.digits, exact.exponent, kFirstRounding, true);
    roundDigits(exact.digits, exact.exponent, static_cast<std::size_t>(kSignificant), false);
    return {std::move(exact.digits), exact.exponent};
}

std::string withoutTrailingZeros(std::string digits)
{
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    return digits;
}

} // namespace

std::string decimalText(const Extended& value, std::string_view decimalSeparator)
{
    if (value.isZero())
        return "0";

    std::string out = value.negative() ? "-" : "";
    const Digits d = significantDigits(value.abs());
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
    const Extended value = Extended(tenths) * Extended(0.1);
    return decimalText(value, decimalSeparator);
}

std::string progressText(std::int32_t tenths, std::string_view decimalSeparator)
{
    return "Done: " + tenthsText(tenths, decimalSeparator) + "%";
}

} // namespace quorlen
