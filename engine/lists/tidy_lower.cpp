#include "engine/lists/tidy_lower.h"

#include <utf8proc.h>

#include <cstddef>
#include <optional>

namespace quorlen {

namespace {

constexpr utf8proc_int32_t kCapitalSigma = 0x03A3;
constexpr utf8proc_int32_t kFinalSigma = 0x03C2;

bool isAsciiCapital(unsigned char byte)
{
    return byte >= 'A' && byte <= 'Z';
}

struct CodePoint {
    utf8proc_int32_t value = 0;
    std::size_t size = 1;
};

// The code point of valid UTF-8 at line[at], if one starts there.
std::optional<CodePoint> codePointAt(std::string_view line, std::size_t at)
{
    utf8proc_int32_t value = 0;
    const utf8proc_ssize_t size = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(line.data() + at),
                                                   static_cast<utf8proc_ssize_t>(line.size() - at), &value);
    if (size <= 0)
        return std::nullopt;
    return CodePoint{value, static_cast<std::size_t>(size)};
}

// Letters with case: the categories Lu, Ll and Lt.
bool isCased(utf8proc_int32_t cp)
{
    if (cp < 0x80)
        return (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z');
    const utf8proc_category_t category = utf8proc_category(cp);
    return category == UTF8PROC_CATEGORY_LU || category == UTF8PROC_CATEGORY_LL || category == UTF8PROC_CATEGORY_LT;
}

// What may stand between a letter and the end of its word without ending it
// (Unicode's Case_Ignorable): marks, format characters, modifier letters
// and symbols, and the apostrophes, full stops and colons inside words.
bool isCaseIgnorable(utf8proc_int32_t cp)
{
    switch (cp) {
    case 0x0027: case 0x002E: case 0x003A: case 0x00B7: case 0x0387: case 0x055F: case 0x05F4:
    case 0x2018: case 0x2019: case 0x2024: case 0x2027: case 0xFE13: case 0xFE52: case 0xFE55:
    case 0xFF07: case 0xFF0E: case 0xFF1A:
        return true;
    default:
        break;
    }
    if (cp < 0x80)
        return cp == '^' || cp == '`';
    switch (utf8proc_category(cp)) {
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_SK:
        return true;
    default:
        return false;
    }
}

// Whether a cased letter comes before line[at], with case-ignorable code
// points only between: then a sigma at `at` ends a word, unless one follows.
// Read backwards only at a sigma, so other letters pay nothing for it.
bool casedPrecedes(std::string_view line, std::size_t at)
{
    while (at > 0) {
        std::size_t start = at - 1;
        while (start > 0 && at - start < 4 && (static_cast<unsigned char>(line[start]) & 0xC0) == 0x80)
            --start;
        const std::optional<CodePoint> cp = codePointAt(line.substr(0, at), start);
        if (!cp || start + cp->size != at)
            return false; // not UTF-8: no letter
        if (isCased(cp->value))
            return true;
        if (!isCaseIgnorable(cp->value))
            return false;
        at = start;
    }
    return false;
}

// Whether a cased letter follows line[at...] after case-ignorable code
// points only: then a sigma just before is inside its word.
bool casedFollows(std::string_view line, std::size_t at)
{
    while (at < line.size()) {
        const std::optional<CodePoint> next = codePointAt(line, at);
        if (!next)
            return false;
        if (isCased(next->value))
            return true;
        if (!isCaseIgnorable(next->value))
            return false;
        at += next->size;
    }
    return false;
}

void appendCodePoint(std::string& out, utf8proc_int32_t cp)
{
    utf8proc_uint8_t encoded[4];
    const utf8proc_ssize_t n = utf8proc_encode_char(cp, encoded);
    out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(n));
}

} // namespace

bool appendLowered(std::string& out, std::string_view line)
{
    // A line that starts in ASCII without capitals is not copied that far,
    // and not at all when that is the whole line.
    std::size_t at = 0;
    while (at < line.size() && static_cast<unsigned char>(line[at]) < 0x80
           && !isAsciiCapital(static_cast<unsigned char>(line[at])))
        ++at;
    if (at == line.size())
        return false;
    const std::size_t start = out.size();
    out.append(line.substr(0, at));
    bool changed = false;
    while (at < line.size()) {
        const auto byte = static_cast<unsigned char>(line[at]);
        if (byte < 0x80) {
            // Most keywords are ASCII: no table look-up for them.
            const bool upper = isAsciiCapital(byte);
            out += static_cast<char>(upper ? byte + ('a' - 'A') : byte);
            changed = changed || upper;
            ++at;
            continue;
        }
        const std::optional<CodePoint> cp = codePointAt(line, at);
        if (!cp) {
            out += line[at];
            ++at;
            continue;
        }
        utf8proc_int32_t lower = utf8proc_tolower(cp->value);
        if (cp->value == kCapitalSigma && casedPrecedes(line, at) && !casedFollows(line, at + cp->size))
            lower = kFinalSigma;
        if (lower == cp->value) {
            out.append(line.substr(at, cp->size));
        } else {
            appendCodePoint(out, lower);
            changed = true;
        }
        at += cp->size;
    }
    if (changed)
        return true;
    out.resize(start);
    return false;
}

} // namespace quorlen
