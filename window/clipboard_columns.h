#pragma once

#include "tables/column_values.h"

#include <QString>

#include <vector>

namespace quorlen {

// Whether text holds cells as spreadsheets copy them: rows of cells
// separated by tabs. Text without a tab is one column, which Paste takes.
bool holdsColumns(const QString& text);

// The columns of copied cells as keyword lines, read as a TSV file is read:
// a cell in double quotes (with its quotes doubled) holds tabs and line
// breaks, and each of its line breaks becomes a space so the cell arrives
// whole; rows that hold nothing, and empty cells, are left out (the empty
// cells counted). Throws KeywordFileError when a quoted cell is never
// closed.
std::vector<ColumnValues> clipboardColumns(const QString& text);

} // namespace quorlen
