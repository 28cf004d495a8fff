#pragma once

#include "engine/core/padded_lines.h"
#include "engine/rows/row_format.h"
#include "engine/sequence/column_orders.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// A text that would put into a file what its platform refuses or what a
// spreadsheet opening it would run as a formula, found before anything is
// written: where it stands, the character and what is wrong.
struct RefusedText {
    enum class Source { Line, Campaign, AdGroup, Separator };
    Source source = Source::Line;
    std::size_t column = 0; // Line: 0-based among the columns given
    std::int32_t line = 0;  // Line: 0-based
    std::string character;  // as a message shows it: "\",\"", "a tab"
    std::string reason;     // "holds \",\", which Google Ads refuses in keywords"
    bool notUtf8 = false; // a byte that is not UTF-8, which the list's encoding stated would mend
    // The text is match-type notation pasted with a keyword, which the front
    // ends tell how to remove and how they choose match types instead.
    bool notation = false;

    friend bool operator==(const RefusedText&, const RefusedText&) = default;
};

// The first such text of a run, looking at the options (campaign, ad group,
// separator) and then at every line of every column in order:
// - the Google Ads file: a keyword holding a character of
//   kGoogleAdsRefusedChars (keyword_shape.h), in a part or in the separator
//   between two non-empty parts;
// - both files: a keyword, campaign, ad group name or separator holding a
//   byte that is not part of valid UTF-8, which the platforms read their
//   files as (a list in a legacy encoding, read as bytes), before anything
//   else in that text;
// - both files: a keyword, campaign or ad group name starting with = + - @,
//   a tab or CR. A keyword starts with its first non-empty part, so a
//   column's lines start keywords only where every column before it has an
//   empty line, and any column's in every order (ColumnOrders::All);
// - the Microsoft file: an ad group name longer than
//   kMicrosoftAdsAdGroupChars characters;
// - both files: a line holding match-type notation, the quote of phrase
//   match or a bracket of exact match anywhere, or starting a keyword with
//   the "-" of a negative or the "+" of the broad match modifier (notation is
//   set);
// - lines with match types: a keyword holding its notation's characters, the
//   quote of phrase match or the brackets of exact match.
// A column that only names is held to the name rules alone. Nothing for
// bare lines. The columns are those that take part, in the
// order given; the format is taken as valid (rowPieces checks it).
std::optional<RefusedText> findRefusedText(const std::vector<PaddedLines>& columns, const RowFormat& format,
                                           ColumnOrders orders);

// "<place>: <reason>" for the user, and "; <notationAdvice>" after notation.
// A line's place is its column's name (columnNames[column], "column N" where
// none is given) and "line N"; an option's is "the campaign", "the ad group"
// or "the separator".
std::string refusalMessage(const RefusedText& refused, const std::vector<std::string>& columnNames = {},
                           std::string_view notationAdvice = {});

} // namespace quorlen
