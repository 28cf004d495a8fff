#pragma once

#include "engine/core/padded_lines.h"

#include <cstddef>
#include <ostream>

namespace quorlen {

// Which tidy rules a list goes through; they apply in the order of the
// fields, each to what the one before it left.
struct TidyRules {
    // Spaces and tabs cut from both ends of a line; a run of them inside it
    // becomes one space.
    bool trim = false;
    // Unicode lower case of each code point of valid UTF-8 (the simple
    // mappings, whatever the locale: "İSTANBUL" becomes "istanbul", "Σ"
    // always "σ"); bytes that are not valid UTF-8 stay as they are. No
    // normalisation: "é" and "e" with a combining acute stay different.
    bool lower = false;
    // A line equal to an earlier one is dropped; the first keeps its place.
    // An empty line (the part left out of a combination) is kept once.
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
};

// The lines after the rules, and what they changed. Lines are bytes in any
// encoding; only the rules' own bytes (space, tab, UTF-8 letters) change.
TidiedLines tidyLines(const PaddedLines& lines, const TidyRules& rules);

} // namespace quorlen
