#include "engine/lists/list_text.h"

#include "engine/core/engine_error.h"
#include "engine/lists/utf8.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace quorlen {

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF"sv;
constexpr std::string_view kUtf16LeMark = "\xFF\xFE"sv;
constexpr std::string_view kUtf16BeMark = "\xFE\xFF"sv;
constexpr std::string_view kUtf32LeMark = "\xFF\xFE\0\0"sv;
constexpr std::string_view kUtf32BeMark = "\0\0\xFE\xFF"sv;

// How much of a file without a mark is looked at for UTF-16: enough for a
// few keywords, so the look costs nothing however long the list.
constexpr std::size_t kSniffBytes = 256;

// Whether the start of a file without a mark is plainly UTF-16. Text in a
// byte encoding holds no NUL, while UTF-16 holds one in the high byte of
// every ASCII character (spaces and line ends even in Cyrillic or CJK text):
// so at least two NULs, nearly all on one side of the byte pairs. Binary
// data has them on both sides alike.
bool looksLikeUtf16(std::string_view bytes)
{
    const std::size_t size = std::min(bytes.size(), kSniffBytes) & ~std::size_t{1};
    std::array<std::size_t, 2> nuls{};
    for (std::size_t i = 0; i < size; ++i)
        nuls[i % 2] += bytes[i] == '\0' ? 1u : 0u;
    const auto outnumbers = [](std::size_t most, std::size_t rest) { return most >= 2 && most > 4 * rest; };
    return outnumbers(nuls[0], nuls[1]) || outnumbers(nuls[1], nuls[0]);
}

[[noreturn]] void unpairedSurrogate(std::string_view before, char32_t unit)
{
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "%04X", static_cast<unsigned>(unit));
    throw EngineError("line " + std::to_string(lineAfter(before)) + ": an unpaired UTF-16 surrogate (0x"
                      + hex.data() + ")");
}

bool isHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The UTF-8 of UTF-16 code units up to the first U+0000, whose line is
// noted in nulLine.
std::string decodeUtf16(std::string_view units, bool bigEndian, std::optional<std::size_t>& nulLine)
{
    const std::size_t count = units.size() / 2;
    const auto unit = [&](std::size_t i) {
        const auto first = static_cast<unsigned char>(units[2 * i]);
        const auto second = static_cast<unsigned char>(units[2 * i + 1]);
        return static_cast<char32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    std::string out;
    // The most it can take (three bytes for two); pages never written to are
    // never touched.
    out.reserve(count * 3);
    for (std::size_t i = 0; i < count; ++i) {
        const char32_t u = unit(i);
        if (u == 0) {
            nulLine = lineAfter(out);
            return out;
        }
        if (isLowSurrogate(u) || (isHighSurrogate(u) && (i + 1 == count || !isLowSurrogate(unit(i + 1)))))
            unpairedSurrogate(out, u);
        if (isHighSurrogate(u)) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unit(i + 1) - 0xDC00));
            ++i;
        } else {
            appendUtf8(out, u);
        }
    }
    if (units.size() % 2 != 0)
        throw EngineError("its last UTF-16 character is cut short (an odd number of bytes)");
    return out;
}

} // namespace

std::size_t lineAfter(std::string_view before)
{
    std::size_t line = 1;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool crLf = before[i] == '\r' && i + 1 < before.size() && before[i + 1] == '\n';
        line += (before[i] == '\n' || (before[i] == '\r' && !crLf)) ? 1u : 0u;
    }
    return line;
}

std::ostream& operator<<(std::ostream& out, ListEncoding encoding)
{
    switch (encoding) {
    case ListEncoding::Bytes:
        return out << "Bytes";
    case ListEncoding::Utf8Mark:
        return out << "Utf8Mark";
    case ListEncoding::Utf16Le:
        return out << "Utf16Le";
    case ListEncoding::Utf16Be:
        return out << "Utf16Be";
    }
    return out << "ListEncoding(" << static_cast<int>(encoding) << ")";
}

std::vector<std::string> ListReading::notes() const
{
    std::vector<std::string> notes;
    if (encoding == ListEncoding::Utf16Le || encoding == ListEncoding::Utf16Be)
        notes.emplace_back("read as UTF-16");
    if (nulLine)
        notes.push_back("a NUL character on line " + std::to_string(*nulLine)
                        + " ends the list; what follows it is left out");
    return notes;
}

std::ostream& operator<<(std::ostream& out, const ListReading& reading)
{
    out << "{" << reading.encoding;
    if (reading.nulLine)
        out << ", NUL on line " << *reading.nulLine;
    return out << "}";
}

ListText::ListText(std::string_view fileBytes)
{
    // UTF-32's little-endian mark starts like UTF-16's, whose reading
    // would end at the NUL that follows and lose the list without a word.
    if (fileBytes.starts_with(kUtf32LeMark) || fileBytes.starts_with(kUtf32BeMark))
        throw EngineError("is UTF-32, which is not read; save it as UTF-8 or UTF-16");
    const bool le = fileBytes.starts_with(kUtf16LeMark);
    if (le || fileBytes.starts_with(kUtf16BeMark)) {
        reading_.encoding = le ? ListEncoding::Utf16Le : ListEncoding::Utf16Be;
        decoded_ = decodeUtf16(fileBytes.substr(2), !le, reading_.nulLine);
        return;
    }
    if (fileBytes.starts_with(kUtf8Mark)) {
        reading_.encoding = ListEncoding::Utf8Mark;
        fileBytes.remove_prefix(kUtf8Mark.size());
    } else if (looksLikeUtf16(fileBytes)) {
        throw EngineError(
            "looks like UTF-16 without a byte-order mark; save it as UTF-8, or as UTF-16 with a mark");
    }
    const std::size_t nul = fileBytes.find('\0');
    plain_ = fileBytes.substr(0, nul);
    if (nul != std::string_view::npos)
        reading_.nulLine = lineAfter(plain_);
}

} // namespace quorlen
