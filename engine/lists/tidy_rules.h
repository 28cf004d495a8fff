#pragma once

#include "engine/core/padded_lines.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <span>
#include <vector>

namespace quorlen {

// Which tidy rules a list goes through; they apply in the order of the
// fields, each to what the one before it left.
struct TidyRules {
    // Spaces (tabs and every Unicode space separator, the no-break and
    // ideographic spaces among them) cut from both ends of a line, each run
    // of them inside it made one space, and zero-width spaces and joiners
    // removed (see appendTrimmed).
    bool trim = false;
    // Unicode lower case of each code point of valid UTF-8 (the simple
    // mappings, whatever the locale: "İSTANBUL" becomes "istanbul"), with
    // the final sigma at the end of a word ("ΟΔΟΣ" becomes "οδος", "Σ" alone
    // "σ"); bytes that are not valid UTF-8 stay as they are. No
    // normalisation: "é" and "e" with a combining acute stay as they came.
    bool lower = false;
    // A line equal to an earlier one once both are composed (Unicode NFC) is
    // dropped; the first keeps its place and its bytes. An empty line (the
    // part left out of a combination) is kept once.
    bool unique = false;

    static TidyRules all() { return {true, true, true}; }
    bool any() const { return trim || lower || unique; }
    bool operator==(const TidyRules&) const = default;
};

// What each rule changed in one list: lines it altered, or dropped.
struct TidyCounts {
    std::size_t trimmed = 0;
    std::size_t lowered = 0;
    std::size_t dropped = 0;

    bool any() const { return trimmed != 0 || lowered != 0 || dropped != 0; }
    bool operator==(const TidyCounts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TidyCounts& counts);

struct TidiedLines {
    PaddedLines lines;
    TidyCounts counts;
    std::vector<std::int32_t> dropped; // where the dropped lines stood in the list given, ascending
};

// Where the tidied list's line `kept` stood in the list given, so that a
// message about it names the line the user wrote.
std::int32_t lineBeforeTidy(std::span<const std::int32_t> dropped, std::int32_t kept);

// The lines after the rules, and what they changed. Lines are bytes in any
// encoding; only the rules' own bytes (spaces, zero-width characters and
// letters in UTF-8) change.
TidiedLines tidyLines(const PaddedLines& lines, const TidyRules& rules);

} // namespace quorlen
