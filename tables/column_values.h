#pragma once

#include "engine/core/padded_lines.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace quorlen {

// One column's values as keyword lines. A cell's own line breaks (CR LF, CR
// or LF) each become one space, so a cell is always one keyword whole.
// Empty cells are left out and counted.
struct ColumnValues {
    PaddedLines lines;
    std::size_t emptyCells = 0;
    // Rows equal to the header row: a header repeated down the table.
    std::size_t headerRepeats = 0;
    // Report summary rows (summary_rows.h): a platform's totals, its footer.
    std::size_t summaryRows = 0;
    // A one-column table's cells in other columns (a stray delimiter).
    std::size_t outsideCells = 0;
    // CSV rows of one field that holds another candidate delimiter but not
    // the file's (a comma row in a semicolon file), each taken whole.
    std::size_t otherDelimiterRows = 0;
    char delimiter = 0;

    // The lines joined by LF (none after the last), as a text box takes them.
    std::string text() const;
};

// Adds a non-empty cell as the next line; mayHoldBreaks false skips the
// search for line breaks. Throws TableError naming the file beyond
// 2,147,483,647 lines.
void addValue(ColumnValues& values, std::string_view cell, bool mayHoldBreaks, const std::string& file);

} // namespace quorlen
