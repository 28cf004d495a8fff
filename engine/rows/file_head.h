#pragma once

#include "engine/core/padded_lines.h"
#include "engine/rows/row_format.h"

#include <string>
#include <vector>

namespace quorlen {

// The bytes before a file's first row, which a run writes only when it
// starts there: the header rows and, in the Microsoft file that creates its
// ad groups, an Ad Group record for every campaign and ad group that the
// rows name, before the keyword records that need them. Names from a column
// are its distinct lines in the order they first appear; with both from
// columns, every campaign gets every ad group, as the rows pair them. Empty
// for bare lines and without the header. The columns are those that take
// part, in the order given; throws FormatError as rowPieces does.
std::string fileHead(const std::vector<PaddedLines>& columns, const RowFormat& format);

// The head of each file after the first of a run split into files: the
// header rows alone. The Ad Group records stand in the first file only,
// which creates the ad groups for the keywords of every later one (so the
// files are uploaded in order); repeating them would make each later upload
// report every ad group as one that already exists.
std::string laterFileHead(const RowFormat& format);

} // namespace quorlen
