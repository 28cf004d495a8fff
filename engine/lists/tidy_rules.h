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
    // Match-type notation taken off each line: a leading "-", surrounding
    // quotes or brackets, a "+" starting a word (see appendWithoutNotation).
    bool notation = false;
    // Spaces (tabs and every Unicode space separator, the no-break and
    // ideographic spaces among them) cut from both ends of a line, each run
    // of them inside it made one space, zero-width spaces removed and
    // joiners kept only inside a word (see appendTrimmed).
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
    // A line that the ad platforms take as the same keyword as an earlier
    // one is dropped: equal once both are trimmed, lowered (as the rules
    // above make them) and composed, so differing only in letter case or
    // blanks. The first keeps its place and its bytes, as with unique, which
    // this includes.
    bool platformUnique = false;

    // What --tidy applies: trim, lower and unique. Notation stays out: a
    // list without match types may mean its quotes and leading dashes, and
    // stripping them drops the match type a pasted keyword carried.
    static TidyRules all() { return {.trim = true, .lower = true, .unique = true}; }
    bool any() const { return notation || trim || lower || unique || platformUnique; }
    TidyRules& operator|=(const TidyRules& o)
    {
        notation = notation || o.notation;
        trim = trim || o.trim;
        lower = lower || o.lower;
        unique = unique || o.unique;
        platformUnique = platformUnique || o.platformUnique;
        return *this;
    }
    bool operator==(const TidyRules&) const = default;
};

// What each rule changed in one list: lines it altered, or dropped.
struct TidyCounts {
    std::size_t trimmed = 0;
    std::size_t lowered = 0;
    std::size_t dropped = 0;
    std::size_t unmarked = 0; // notation taken off

    bool any() const { return unmarked != 0 || trimmed != 0 || lowered != 0 || dropped != 0; }
    bool operator==(const TidyCounts&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TidyCounts& counts);

struct TidiedLines {
    PaddedLines lines;
    TidyCounts counts;
    std::vector<std::int32_t> dropped; // where the dropped lines stood in the list given, ascending
    std::vector<std::int32_t> repeats; // for each dropped line, where the kept line it repeats stood
};

// Where the tidied list's line `kept` stood in the list given, so that a
// message about it names the line the user wrote.
std::int32_t lineBeforeTidy(std::span<const std::int32_t> dropped, std::int32_t kept);

// The lines after the rules, and what they changed. Lines are bytes in any
// encoding; only the rules' own bytes (spaces, zero-width characters and
// letters in UTF-8) change.
TidiedLines tidyLines(const PaddedLines& lines, const TidyRules& rules);

} // namespace quorlen
