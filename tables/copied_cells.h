#pragma once

#include "tables/column_values.h"

#include <string_view>
#include <vector>

namespace quorlen {

// Whether copied text holds cells as spreadsheets copy them: rows of cells
// separated by tabs. Text without a tab is one column, which a plain paste
// takes.
bool holdsCopiedCells(std::string_view text);

// The columns of cells copied from a spreadsheet (UTF-8 text) as keyword
// lines, read as a TSV file is read: a cell in double quotes (with its
// quotes doubled) holds tabs and line breaks, and each of its line breaks
// becomes a space so the cell arrives whole; rows that hold nothing, and
// empty cells, are left out (the empty cells counted). Every row is data:
// copied cells come without a header row of their own, and a header a
// person copies is a keyword like any other. Throws TableError, "Cannot
// paste the clipboard's columns: <why>", when a quoted cell is never closed.
std::vector<ColumnValues> copiedCellColumns(std::string_view text);

} // namespace quorlen
