#include "engine/limits/keyword_shape.h"

#include <algorithm>
#include <array>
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

// 1 for a space, 0 otherwise, as a number so that loops over it need no branch.
unsigned spaceBit(unsigned byte)
{
    return static_cast<unsigned>(byte == ' ') | static_cast<unsigned>(byte == '\t');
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

// Characters up to the cap. Spaces are single bytes and never part of a
// longer sequence, so words are counted on the bytes, and text without
// bytes above 0x7F has as many characters as bytes.
int charactersUpToCap(std::string_view text, bool ascii)
{
    if (ascii)
        return static_cast<int>(std::min<std::size_t>(text.size(), KeywordShape::kCharCap));
    int chars = 0;
    for (std::size_t i = 0; i < text.size() && chars < KeywordShape::kCharCap; ++chars)
        i += characterBytes(text, i);
    return chars;
}

// One bit per byte value: the refused characters.
struct RefusedBytes {
    std::array<bool, 256> refused{};
    constexpr RefusedBytes()
    {
        for (const char c : kGoogleAdsRefusedChars)
            refused[static_cast<unsigned char>(c)] = true;
    }
};
constexpr RefusedBytes kRefused;

} // namespace

std::size_t characterCount(std::string_view text)
{
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++chars)
        i += characterBytes(text, i);
    return chars;
}

bool refusedByGoogle(char byte)
{
    return kRefused.refused[static_cast<unsigned char>(byte)];
}

KeywordShape shapeOf(std::string_view text)
{
    KeywordShape shape;
    if (text.empty())
        return shape;
    // One branch-free pass: a word starts at a non-space after a space or at
    // the start.
    unsigned words = spaceBit(byteAt(text, 0)) ^ 1u;
    unsigned high = byteAt(text, 0);
    bool refused = kRefused.refused[byteAt(text, 0)];
    for (std::size_t i = 1; i < text.size(); ++i) {
        const unsigned byte = byteAt(text, i);
        words += spaceBit(byteAt(text, i - 1)) & (spaceBit(byte) ^ 1u);
        high |= byte;
        refused |= kRefused.refused[byte];
    }
    shape.chars = static_cast<std::uint8_t>(charactersUpToCap(text, high < 0x80));
    shape.words = static_cast<std::uint8_t>(std::min(words, unsigned{KeywordShape::kWordCap}));
    shape.startsInWord = !isSpace(byteAt(text, 0));
    shape.endsInWord = !isSpace(byteAt(text, text.size() - 1));
    shape.refused = refused;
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
    shape.refused = a.refused || b.refused;
    return shape;
}

} // namespace quorlen
