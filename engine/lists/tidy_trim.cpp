#include "engine/lists/tidy_trim.h"

#include <cstddef>
#include <cstdint>

namespace quorlen {

namespace {

// A joiner (U+200C, U+200D) spells Persian and Indic words and emoji
// sequences inside a word, so only a word's ends lose it; the other
// zero-width characters go wherever they stand.
enum class Gap : std::uint8_t { None, Space, ZeroWidth, Joiner };

struct GapAt {
    Gap kind = Gap::None;
    std::size_t size = 1;
};

// What starts at line[at]: a space, a zero-width character, or neither. The
// Unicode ones are matched by their UTF-8 bytes, so a byte that is not UTF-8
// is never one.
GapAt gapAt(std::string_view line, std::size_t at)
{
    const auto byte = [&](std::size_t k) -> unsigned {
        return at + k < line.size() ? static_cast<unsigned char>(line[at + k]) : 0u;
    };
    constexpr GapAt kNone{};
    const auto first = static_cast<unsigned char>(line[at]);
    if (first != ' ' && first != '\t' && first < 0xC2)
        return kNone;
    switch (first) {
    case ' ':
    case '\t':
        return {Gap::Space, 1};
    case 0xC2: // U+00A0 no-break space
        return byte(1) == 0xA0 ? GapAt{Gap::Space, 2} : kNone;
    case 0xE1: // U+1680 Ogham space mark
        return byte(1) == 0x9A && byte(2) == 0x80 ? GapAt{Gap::Space, 3} : kNone;
    case 0xE2:
        if (byte(1) == 0x80) {
            const unsigned last = byte(2);
            if ((last >= 0x80 && last <= 0x8A) || last == 0xAF) // U+2000 to U+200A, U+202F
                return {Gap::Space, 3};
            if (last == 0x8B) // U+200B zero-width space
                return {Gap::ZeroWidth, 3};
            if (last == 0x8C || last == 0x8D) // U+200C, U+200D
                return {Gap::Joiner, 3};
        } else if (byte(1) == 0x81) {
            if (byte(2) == 0x9F) // U+205F medium mathematical space
                return {Gap::Space, 3};
            if (byte(2) == 0xA0) // U+2060 word joiner
                return {Gap::ZeroWidth, 3};
        }
        return kNone;
    case 0xE3: // U+3000 ideographic space
        return byte(1) == 0x80 && byte(2) == 0x80 ? GapAt{Gap::Space, 3} : kNone;
    case 0xEF: // U+FEFF zero-width no-break space
        return byte(1) == 0xBB && byte(2) == 0xBF ? GapAt{Gap::ZeroWidth, 3} : kNone;
    default:
        return kNone;
    }
}

// Whether the trim rule leaves line as it is: no space at either end, no two
// in a row, no tab, no Unicode space or zero-width character. Most lines,
// found without copying them.
bool isTrim(std::string_view line)
{
    if (line.empty())
        return true;
    if (line.front() == ' ' || line.back() == ' ')
        return false;
    bool space = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        const auto c = static_cast<unsigned char>(line[at]);
        // Letters, digits, punctuation and UTF-8 continuation bytes, in one
        // compare: most bytes.
        if (static_cast<unsigned char>(c - 0x21) < 0xC2 - 0x21) {
            space = false;
            continue;
        }
        if (c == '\t' || (c == ' ' && space))
            return false;
        space = c == ' ';
        if (c >= 0xC2 && gapAt(line, at).kind != Gap::None)
            return false;
    }
    return true;
}

// A word's joiners at either end: they join nothing there.
std::string_view withoutEndJoiners(std::string_view word)
{
    const auto joinerAt = [&](std::size_t at) { return gapAt(word, at).kind == Gap::Joiner; };
    while (!word.empty() && joinerAt(0))
        word.remove_prefix(3);
    while (word.size() >= 3 && joinerAt(word.size() - 3))
        word.remove_suffix(3);
    return word;
}

} // namespace

bool appendTrimmed(std::string& out, std::string_view line)
{
    if (isTrim(line))
        return false;
    const std::size_t start = out.size();
    std::string word; // the bytes kept since the last space
    bool spaceBefore = false; // a space since the last word kept
    const auto endWord = [&] {
        const std::string_view kept = withoutEndJoiners(word);
        if (!kept.empty()) {
            if (spaceBefore && out.size() > start)
                out += ' ';
            spaceBefore = false;
            out.append(kept);
        }
        word.clear();
    };
    for (std::size_t at = 0; at < line.size();) {
        const GapAt gap = gapAt(line, at);
        if (gap.kind == Gap::Space) {
            endWord();
            spaceBefore = true;
        } else if (gap.kind != Gap::ZeroWidth) {
            word.append(line.substr(at, gap.size));
        }
        at += gap.size;
    }
    endWord();
    if (std::string_view(out).substr(start) != line)
        return true;
    out.resize(start);
    return false;
}

} // namespace quorlen
