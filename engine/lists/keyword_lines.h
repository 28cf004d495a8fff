#pragma once

#include "engine/core/padded_lines.h"
#include "engine/lists/list_text.h"

#include <cstddef>
#include <string_view>

namespace quorlen {

// A keyword file read: its lines and what reading its bytes did.
struct KeywordList {
    PaddedLines lines;
    ListReading reading;
    // The size of the text the lines came from: after a mark, as UTF-8,
    // before a NUL.
    std::size_t textBytes = 0;
    // Whether that text ends in a line break (so an editor shows an empty
    // last line that is not counted).
    bool finalBreak = false;
};

// The lines of a keyword file: its text (see ListText: marks, UTF-16, the
// NUL) split at every CR LF, lone CR and lone LF; an empty last line after
// the final break is not a line. Bytes are kept as they are and lines whole,
// however long. Throws EngineError as ListText does, and std::length_error
// beyond 2,147,483,647 lines.
KeywordList keywordList(std::string_view fileBytes);

// keywordList's lines alone.
PaddedLines keywordLines(std::string_view fileBytes);

// Whether keywordList's text ends in a line break; throws as it does.
bool endsWithBreak(std::string_view fileBytes);

// The file's bytes before its first NUL, as they stand, for a reader that
// stops there; keywordList gives the size of the text itself.
std::string_view keywordBytes(std::string_view fileBytes);

} // namespace quorlen
