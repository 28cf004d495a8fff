#include "engine/core/decimal_text.h"

#if !defined(__cpp_lib_to_chars)
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>
#endif

namespace quorlen {

#if defined(__cpp_lib_to_chars)

std::from_chars_result doubleFromChars(const char* first, const char* last, double& value)
{
    return std::from_chars(first, last, value);
}

std::to_chars_result doubleToChars(char* first, char* last, double value, std::chars_format format)
{
    return std::to_chars(first, last, value, format);
}

#else

namespace {

// The "C" locale of this thread while it lives, so the C library's number
// text has a full stop whatever the user's locale.
class CNumbers {
public:
    CNumbers() : c_(newlocale(LC_ALL_MASK, "C", locale_t{})), before_(c_ ? uselocale(c_) : locale_t{}) {}
    CNumbers(const CNumbers&) = delete;
    CNumbers& operator=(const CNumbers&) = delete;
    ~CNumbers()
    {
        if (c_) {
            uselocale(before_);
            freelocale(c_);
        }
    }

private:
    locale_t c_;
    locale_t before_;
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool startsWithWord(const char* at, const char* last, const char* word)
{
    const std::size_t n = std::strlen(word);
    if (static_cast<std::size_t>(last - at) < n)
        return false;
    for (std::size_t i = 0; i < n; ++i)
        if ((at[i] | 0x20) != word[i])
            return false;
    return true;
}

// The end of the longest prefix std::from_chars (general format) reads, or
// nullptr: strtod takes more (spaces, '+', hexadecimal), which must not pass.
const char* numberEnd(const char* at, const char* last)
{
    if (at != last && *at == '-')
        ++at;
    if (startsWithWord(at, last, "infinity"))
        return at + 8;
    if (startsWithWord(at, last, "inf") || startsWithWord(at, last, "nan"))
        return at + 3; // "nan(...)" is read as "nan"
    const char* digits = at;
    while (at != last && isDigit(*at))
        ++at;
    bool any = at != digits;
    if (at != last && *at == '.') {
        const char* fraction = ++at;
        while (at != last && isDigit(*at))
            ++at;
        any = any || at != fraction;
    }
    if (!any)
        return nullptr;
    if (at != last && (*at == 'e' || *at == 'E')) {
        const char* exponent = at + 1;
        if (exponent != last && (*exponent == '+' || *exponent == '-'))
            ++exponent;
        const char* end = exponent;
        while (end != last && isDigit(*end))
            ++end;
        if (end != exponent)
            at = end;
    }
    return at;
}

} // namespace

std::from_chars_result doubleFromChars(const char* first, const char* last, double& value)
{
    const char* end = numberEnd(first, last);
    if (!end)
        return {first, std::errc::invalid_argument};
    const std::string text(first, end);
    const CNumbers c;
    errno = 0;
    char* read = nullptr;
    const double parsed = std::strtod(text.c_str(), &read);
    if (errno == ERANGE && (parsed == 0 || std::isinf(parsed)))
        return {end, std::errc::result_out_of_range};
    value = parsed;
    return {first + (read - text.c_str()), std::errc()};
}

std::to_chars_result doubleToChars(char* first, char* last, double value, std::chars_format format)
{
    std::string text;
    if (std::isnan(value) || std::isinf(value)) {
        text = std::isnan(value) ? "nan" : "inf";
        if (std::signbit(value))
            text.insert(text.begin(), '-');
    } else {
        const CNumbers c;
        // The fewest significant digits that read back as value.
        std::array<char, 40> buffer{};
        int precision = 1;
        for (; precision < 17; ++precision) {
            std::snprintf(buffer.data(), buffer.size(), "%.*e", precision - 1, value);
            if (std::strtod(buffer.data(), nullptr) == value)
                break;
        }
        std::snprintf(buffer.data(), buffer.size(), "%.*e", precision - 1, value);
        const std::string scientific(buffer.data());
        const bool negative = scientific.front() == '-';
        const std::size_t e = scientific.find('e');
        std::string digits;
        for (const char ch : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0)))
            if (ch != '.')
                digits += ch;
        const int exponent = std::atoi(scientific.c_str() + e + 1);
        if (negative)
            text += '-';
        if (format == std::chars_format::scientific) {
            text += digits.front();
            if (digits.size() > 1)
                text += '.' + digits.substr(1);
            std::snprintf(buffer.data(), buffer.size(), "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
            text += buffer.data();
        } else if (exponent < 0) {
            text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else {
            const auto whole = static_cast<std::size_t>(exponent) + 1;
            if (digits.size() <= whole) {
                text += digits + std::string(whole - digits.size(), '0');
            } else {
                text += digits.substr(0, whole) + '.' + digits.substr(whole);
            }
        }
    }
    if (static_cast<std::size_t>(last - first) < text.size())
        return {last, std::errc::value_too_large};
    return {std::copy(text.begin(), text.end(), first), std::errc()};
}

#endif

} // namespace quorlen
