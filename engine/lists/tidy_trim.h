#pragma once

#include <string>
#include <string_view>

namespace quorlen {

// The trim rule on one line: spaces (ASCII space, tab and every other
// Unicode space separator in UTF-8, such as the no-break and ideographic
// spaces) cut from both ends, each run of them inside made one ASCII space,
// the zero-width characters that text copied from web pages carries
// (U+200B, U+2060, U+FEFF) removed, and the joiners (U+200C, U+200D) removed
// at the ends of a word, where they join nothing; inside one they spell
// Persian and Indic words and emoji sequences, and stay. Other bytes, UTF-8
// or not, stay as they are.
//
// Appends the trimmed line to out when it differs from line and returns
// whether it did; a line that is already trimmed is not copied.
bool appendTrimmed(std::string& out, std::string_view line);

} // namespace quorlen
