#include "keyword_shape.h"

#include <algorithm>
#include <cstddef>

namespace quorlen {

namespace {

unsigned char byteAt(std::string_view text, std::size_t i)
{
    return static_cast<unsigned char>(text[i]);
}

bool isSpace(unsigned char byte)
{
    return byte == ' ' || byte == '\t';
}

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Bytes of the valid UTF-8 sequence at text[i], or 1 for a byte that starts
// none. The second byte's range rules out overlong forms, surrogates and
// code points above U+10FFFF.
std::size_t characterBytes(std::string_view text, std::size_t i)
{
    const unsigned char lead = byteAt(text, i);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : low;
        high = lead == 0xED ? 0x9F : high;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : low;
        high = lead == 0xF4 ? 0x8F : high;
    } else {
        return 1;
    }
    if (text.size() - i < length)
        return 1;
    const unsigned char second = byteAt(text, i + 1);
    if (second < low || second > high)
        return 1;
    for (std::size_t k = 2; k < length; ++k) {
        if (!isContinuation(byteAt(text, i + k)))
            return 1;
    }
    return length;
}

} // namespace

KeywordShape shapeOf(std::string_view text)
{
    KeywordShape shape;
    if (text.empty())
        return shape;
    int chars = 0;
    int words = 0;
    bool inWord = false;
    // Past both caps only the last byte still matters.
    for (std::size_t i = 0; i < text.size() && (chars < KeywordShape::kCharCap || words < KeywordShape::kWordCap);) {
        const unsigned char byte = byteAt(text, i);
        const bool space = isSpace(byte);
        if (!space && !inWord)
            ++words;
        inWord = !space;
        ++chars;
        i += space ? 1 : characterBytes(text, i);
    }
    shape.chars = static_cast<std::uint8_t>(std::min(chars, KeywordShape::kCharCap));
    shape.words = static_cast<std::uint8_t>(std::min(words, KeywordShape::kWordCap));
    // A space is one byte and never part of a longer sequence.
    shape.startsInWord = !isSpace(byteAt(text, 0));
    shape.endsInWord = !isSpace(byteAt(text, text.size() - 1));
    return shape;
}

KeywordShape joined(const KeywordShape& a, const KeywordShape& b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    const int merged = a.endsInWord && b.startsInWord ? 1 : 0;
    KeywordShape shape;
    shape.chars = static_cast<std::uint8_t>(std::min(a.chars + b.chars, KeywordShape::kCharCap));
    shape.words = static_cast<std::uint8_t>(std::min(a.words + b.words - merged, KeywordShape::kWordCap));
    shape.startsInWord = a.startsInWord;
    shape.endsInWord = b.endsInWord;
    return shape;
}

} // namespace quorlen
