#include "ansi_text.h"

#include "engine/lists/utf8.h"

#include <cstdint>

namespace quorlen {

namespace {

constexpr char16_t kEscapeBase = 0xDC00;

bool isContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// Code points that are valid Unicode but that the widget would not give back
// as they came (see the header).
bool needsEscape(char32_t cp)
{
    return cp == 0x00 || cp == 0x0D || cp == 0xA0 || cp == 0x2028 || cp == 0x2029
        || (cp >= 0xFDD0 && cp <= 0xFDEF) || cp == 0xFEFF || cp == 0xFFFC;
}

// Length of the valid UTF-8 sequence at the start of bytes and its code
// point; 0 when it is not valid (bad lead, truncated, overlong, surrogate,
// above U+10FFFF).
std::size_t decodeOne(std::string_view bytes, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(bytes[0]);
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    }
    std::size_t length = 0;
    char32_t minimum = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1Fu;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0Fu;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07u;
        minimum = 0x10000;
    } else {
        return 0;
    }
    if (bytes.size() < length)
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (!isContinuation(b))
            return 0;
        cp = (cp << 6) | (b & 0x3Fu);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

QString textFromBytes(std::string_view bytes)
{
    QString text;
    // Never more UTF-16 units than bytes: each byte gives at most one unit,
    // and a four-byte sequence gives two.
    text.resize(static_cast<qsizetype>(bytes.size()));
    QChar* out = text.data();
    QChar* const begin = out;
    std::size_t at = 0;
    while (at < bytes.size()) {
        char32_t cp = 0;
        const std::size_t length = decodeOne(bytes.substr(at), cp);
        if (length == 0 || needsEscape(cp)) {
            const std::size_t count = length == 0 ? 1 : length;
            for (std::size_t i = 0; i < count; ++i)
                *out++ = QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[at + i])));
            at += count;
        } else if (cp >= 0x10000) {
            *out++ = QChar(QChar::highSurrogate(cp));
            *out++ = QChar(QChar::lowSurrogate(cp));
            at += length;
        } else {
            *out++ = QChar(static_cast<char16_t>(cp));
            at += length;
        }
    }
    text.truncate(out - begin);
    return text;
}

void appendBytesOfText(std::string& out, QStringView text)
{
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            out += static_cast<char>(unit);
        } else if (QChar::isHighSurrogate(unit) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            appendUtf8(out, QChar::surrogateToUcs4(unit, text[i + 1].unicode()));
            ++i;
        } else if (unit >= kEscapeBase && unit <= kEscapeBase + 0xFF) {
            out += static_cast<char>(static_cast<unsigned char>(unit - kEscapeBase));
        } else if (QChar::isSurrogate(unit)) {
            appendUtf8(out, 0xFFFD);
        } else {
            appendUtf8(out, unit);
        }
    }
}

} // namespace quorlen
