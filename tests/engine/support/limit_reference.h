#pragma once

// The limit figures of one keyword, counted plainly: characters by decoding
// code points, words as runs of anything but space and tab, and Google's
// refused characters spelled out once more.

#include "engine/limits/keyword_limits.h"

#include <string>
#include <string_view>

namespace quorlen::testing_support {

// `unit` n times over: texts at and past the limits.
inline std::string times(std::string_view unit, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += unit;
    return out;
}

// Characters of a whole keyword by decoding code points: a valid sequence is
// one character, any other byte one character of its own.
inline int referenceChars(std::string_view text)
{
    int chars = 0;
    for (std::size_t i = 0; i < text.size(); ++chars) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        char32_t cp = lead & (0xFFu >> (length + 1));
        bool valid = length > 1 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            valid = (b & 0xC0) == 0x80;
            cp = (cp << 6) | (b & 0x3Fu);
        }
        const char32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        valid = valid && cp >= minimum && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
        i += valid ? length : 1;
    }
    return chars;
}

// The figures of one keyword: each a count of 0 or 1.
inline LimitCounts plainLimitCounts(std::string_view keyword)
{
    int words = 0;
    bool inWord = false;
    for (const char c : keyword) {
        const bool blank = c == ' ' || c == '\t';
        words += !blank && !inWord ? 1 : 0;
        inWord = !blank;
    }
    const int chars = referenceChars(keyword);
    const bool chars80 = chars > 80;
    const bool words10 = words > 10;
    const bool refused = keyword.find_first_of(",!@%^*()={};~`<>?\\|") != std::string_view::npos;
    const auto one = [](bool counted) { return WideCount(counted ? 1u : 0u); };
    LimitCounts c;
    c.keywords = WideCount(1);
    c.over80Chars = one(chars80);
    c.over10Words = one(words10);
    c.overGoogle = one(chars80 || words10);
    c.over100Chars = one(chars > 100);
    c.refusedByGoogle = one(refused);
    c.breakingAny = one(chars80 || words10 || refused);
    return c;
}

} // namespace quorlen::testing_support
