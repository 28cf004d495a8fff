#pragma once

#include <string>
#include <string_view>

namespace quorlen {

// The lower-case rule on one line: each code point of valid UTF-8 in lower
// case by Unicode's simple per-letter mapping, whatever the locale
// ("İSTANBUL" becomes "istanbul"), and a capital sigma at the end of a word
// as the final sigma ("ΟΔΟΣ" becomes "οδος", "Σ" alone "σ"). Bytes that are
// not valid UTF-8 stay as they are; nothing is normalised.
//
// Appends the lowered line to out when it differs from line and returns
// whether it did; a line with nothing to lower is not copied.
bool appendLowered(std::string& out, std::string_view line);

} // namespace quorlen
