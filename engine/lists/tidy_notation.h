#pragma once

#include <string>
#include <string_view>

namespace quorlen {

// The match-type notation rule on one line, for keywords pasted from an
// account's export or a negatives list: the "-" of a negative keyword at its
// start, the quotes of phrase match or the brackets of exact match around
// it (as a pair: a lone quote may be an inch mark), and the "+" of the
// broad match modifier at the start of each word ("+cheap +shoes") come off,
// with the spaces and tabs that stood between a mark and the text. A "+" or
// "-" inside a word ("c++", "t-shirt") or standing alone ("a + b") stays, and
// so does every other byte.
//
// Appends the line without its notation to out when it differs from line and
// returns whether it did; a line without notation is not copied.
bool appendWithoutNotation(std::string& out, std::string_view line);

} // namespace quorlen
