#pragma once

#include "tables/column_values.h"
#include "tables/table.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace quorlen {

// The delimiter of comma-separated text: comma, semicolon (as spreadsheets
// in much of Europe write it) or tab. Each is tried on the first rows; the
// one that splits the header row (the first with two or more non-empty
// cells) into the most cells that the rows after it repeat wins, so a title
// line with a comma above a tab-separated header does not mislead it.
char csvDelimiter(std::string_view text);

// Rows of comma-separated text as RFC 4180 has them: fields split at the
// delimiter, rows at CR LF, LF or CR; a field that starts with a double quote
// holds delimiters, line breaks and doubled quotes up to its closing quote
// (text between that quote and the next delimiter is kept as it is). A quote
// inside an unquoted field is an ordinary character. The text is UTF-8
// already. At most maxRows rows (rows that hold text) are read. Throws
// TableError naming the file when a quoted field is never closed.
Table readCsv(std::string_view text, char delimiter, std::string name,
              std::size_t maxRows = std::numeric_limits<std::size_t>::max());

// One column's values straight from the text, from row firstRow (counted as
// readCsv counts rows) on: the same lines as readCsv then columnValues give,
// without holding every cell of the table on the way.
ColumnValues csvColumnValues(std::string_view text, char delimiter, const std::string& name, std::size_t firstRow,
                             std::size_t column);

} // namespace quorlen
