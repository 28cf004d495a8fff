#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorlen {

// Where text first stops being valid UTF-8 (RFC 3629: no overlong forms, no
// surrogates, nothing past U+10FFFF, no sequence cut short): the offset of
// the first byte that no valid sequence takes, or nothing for valid text.
// Linear, with a fast stride over ASCII, so whole lists can be checked.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text);

// A byte as the messages about text that is not UTF-8 show it: "0xE9".
std::string hexByte(char byte);

inline bool isValidUtf8(std::string_view text)
{
    return !firstInvalidUtf8(text);
}

} // namespace quorlen
