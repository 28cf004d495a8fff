#include "engine/core/utf8_validity.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace quorlen {

namespace {

// The bytes a sequence that starts with `lead` takes, or 0 for a byte that
// starts none; `second` bounds its second byte (RFC 3629's table), which
// rules out overlong forms, surrogates and code points past U+10FFFF.
struct Lead {
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
};

Lead leadOf(unsigned char lead)
{
    if (lead >= 0xC2 && lead <= 0xDF)
        return {2};
    if (lead == 0xE0)
        return {3, 0xA0, 0xBF};
    if (lead == 0xED)
        return {3, 0x80, 0x9F};
    if (lead >= 0xE1 && lead <= 0xEF)
        return {3};
    if (lead == 0xF0)
        return {4, 0x90, 0xBF};
    if (lead == 0xF4)
        return {4, 0x80, 0x8F};
    if (lead >= 0xF1 && lead <= 0xF3)
        return {4};
    return {};
}

bool continuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

} // namespace

std::optional<std::size_t> firstInvalidUtf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t size = text.size();
    std::size_t i = 0;
    while (i < size) {
        // Eight ASCII bytes at a time: most keyword text is ASCII.
        if (i + 8 <= size) {
            std::uint64_t word = 0;
            std::memcpy(&word, bytes + i, 8);
            if ((word & 0x8080808080808080u) == 0) {
                i += 8;
                continue;
            }
        }
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        const Lead lead = leadOf(bytes[i]);
        if (lead.length == 0 || i + 1 >= size || bytes[i + 1] < lead.low || bytes[i + 1] > lead.high)
            return i;
        for (std::size_t k = 2; k < lead.length; ++k)
            if (i + k >= size || !continuation(bytes[i + k]))
                return i;
        i += lead.length;
    }
    return std::nullopt;
}

std::string hexByte(char byte)
{
    std::array<char, 8> hex{};
    std::snprintf(hex.data(), hex.size(), "0x%02X", static_cast<unsigned>(static_cast<unsigned char>(byte)));
    return hex.data();
}

} // namespace quorlen
