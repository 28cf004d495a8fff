#pragma once

#include <charconv>

namespace quorlen {

// std::from_chars and std::to_chars for double (the shortest text that
// reads back as the value), whatever the locale. libc++ 14, WebAssembly's,
// has neither; there the C library stands in under the "C" locale, giving
// the same text.
std::from_chars_result doubleFromChars(const char* first, const char* last, double& value);
std::to_chars_result doubleToChars(char* first, char* last, double value, std::chars_format format);

} // namespace quorlen
