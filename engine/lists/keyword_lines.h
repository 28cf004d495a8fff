#pragma once

#include "engine/core/padded_lines.h"

#include <string_view>

namespace quorlen {

// The bytes of a keyword file that hold its lines: everything before its
// first NUL.
std::string_view keywordBytes(std::string_view fileBytes);

// Whether the keyword bytes end in a line break (so a text of them ends on an
// empty line that is not counted).
bool endsWithBreak(std::string_view fileBytes);

// The lines of a keyword file: its bytes up to the first NUL, split at every
// CR LF, lone CR and lone LF; an empty last line after the final break is not
// a line. Bytes are kept as they are and lines whole, however long.
// Throws std::length_error beyond 2,147,483,647 lines.
PaddedLines keywordLines(std::string_view fileBytes);

} // namespace quorlen
