#include "engine/lists/composed_form.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace quorlen {

namespace {

constexpr auto kCompose = static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE);

// Every code point below U+0300, where the combining marks start, is its own
// composition, and only those are written without a byte from 0xCC up: so
// most Latin text needs no look-up at all.
bool composedForSure(std::string_view line)
{
    // ASCII first, eight bytes at a time: most lines are.
    std::uint64_t high = 0;
    std::size_t at = 0;
    for (; at + 8 <= line.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, line.data() + at, 8);
        high |= word;
    }
    for (; at < line.size(); ++at)
        high |= static_cast<unsigned char>(line[at]);
    if ((high & 0x8080'8080'8080'8080u) == 0)
        return true;
    return std::none_of(line.begin(), line.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xCC; });
}

// Whether composition leaves cp as it is wherever it stands: a starter
// without a decomposition that composes with nothing before it. What does
// compose as the second of a pair is a mark (Mn, Mc) or a Hangul vowel or
// final consonant.
bool inert(utf8proc_int32_t cp)
{
    if (cp >= 0x1160 && cp <= 0x11FF)
        return false;
    const utf8proc_property_t* const property = utf8proc_get_property(cp);
    return property->combining_class == 0 && property->decomp_seqindex == UINT16_MAX
        && property->category != UTF8PROC_CATEGORY_MN && property->category != UTF8PROC_CATEGORY_MC;
}

// Whether line is valid UTF-8 of inert code points alone (Cyrillic, Greek
// without accents, CJK), so a look-up per code point spares it the whole
// composition; or not UTF-8, and so compared as bytes anyway.
bool inertOrNotUtf8(std::string_view line)
{
    const auto* const bytes = reinterpret_cast<const utf8proc_uint8_t*>(line.data());
    for (std::size_t at = 0; at < line.size();) {
        utf8proc_int32_t cp = 0;
        const utf8proc_ssize_t size
            = utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(line.size() - at), &cp);
        if (size <= 0)
            return true;
        if (!inert(cp))
            return false;
        at += static_cast<std::size_t>(size);
    }
    return true;
}

} // namespace

std::optional<std::string_view> ComposedForm::ifDifferent(std::string_view line)
{
    if (composedForSure(line) || inertOrNotUtf8(line))
        return std::nullopt;
    const auto* const bytes = reinterpret_cast<const utf8proc_uint8_t*>(line.data());
    const auto size = static_cast<utf8proc_ssize_t>(line.size());
    utf8proc_ssize_t count = 0;
    for (;;) {
        // One entry more than the code points: re-encoding ends with a NUL.
        const auto room = static_cast<utf8proc_ssize_t>(buffer_.size()) - 1;
        count = utf8proc_decompose(bytes, size, buffer_.data(), std::max<utf8proc_ssize_t>(room, 0), kCompose);
        if (count < 0)
            return std::nullopt;
        if (count <= room)
            break;
        buffer_.resize(static_cast<std::size_t>(count) + 1);
    }
    const utf8proc_ssize_t length = utf8proc_reencode(buffer_.data(), count, kCompose);
    if (length < 0)
        return std::nullopt;
    const std::string_view composed(reinterpret_cast<const char*>(buffer_.data()), static_cast<std::size_t>(length));
    if (composed == line)
        return std::nullopt;
    return composed;
}

} // namespace quorlen
