#pragma once

#include "tables/column_values.h"
#include "tables/table.h"

#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// Whether a column header is one of the names keyword columns go by in the
// ad platforms' and search tools' exports: Keyword(s), Search term(s),
// Query, Queries, Top queries, SearchQuery; ASCII case and surrounding
// spaces aside.
bool isKeywordHeader(std::string_view header);

struct TableColumn {
    // Empty when the first row holds no names (the column goes by its
    // number) or its header cell is empty.
    std::string header;
    // The column's first three non-empty values below its header.
    std::vector<std::string> preview;

    bool operator==(const TableColumn&) const = default;
};

// What a person chooses a column from. The header row is the first row with
// two or more non-empty cells when it names a keyword column or at least
// half the rows after it have two or more too, as a report's table has
// (rows above it, such as report titles and date ranges, are not part of
// the table). Otherwise it is the first row, and
// when that row holds one cell the table has that one column: a list with a
// stray delimiter in a row loses no row to a title, and the cell the
// delimiter split off is counted, not read.
struct TableColumns {
    std::size_t headerRow = 0; // the rows above it are titles
    // Unticked, the header row is the first row of values.
    bool firstRowHoldsNames = true;
    std::vector<TableColumn> columns;
    // Report summary rows among the rows read for the previews (a CSV's
    // first rows, a workbook's all): no preview shows them.
    std::size_t summaryRows = 0;
    // The one column whose header is a keyword column's usual name; none
    // when no header is, or several are (the caller asks).
    std::optional<std::size_t> keywordColumn;

    bool operator==(const TableColumns&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TableColumns& columns);

TableColumns tableColumns(const Table& table, bool firstRowHoldsNames = true);

// The columns by name (or number, where a header is empty) for a message:
// at most a screenful, the first ones and how many more. keywordHeadersOnly
// lists only those headed as keyword columns are.
std::string columnList(const TableColumns& columns, bool keywordHeadersOnly = false);

// A column as a person knows it: its header, or its number when it has none.
std::string columnName(const TableColumns& columns, std::size_t column);

// What reading a column left out, to tell without the file's name ("column
// Keyword, 3 empty cells and 1 row repeating the header left out"); empty
// when nothing was.
std::string valuesNote(const TableColumns& columns, std::size_t column, const ColumnValues& values);

// The column a person named (--column=NAME|N): digits are its 1-based
// number; otherwise its header, exactly or else in another ASCII case,
// surrounding spaces aside. Throws TableError naming the file and listing
// the columns when there is no such column.
std::size_t chooseColumn(const TableColumns& columns, std::string_view nameOrNumber, const std::string& file);

// The column's values below the header row (from it, when the first row
// holds no names); a row equal to the header row and a report's summary
// row are no values, and a one-column table's cells in other columns are
// counted. Throws TableError
// beyond 2,147,483,647 values.
ColumnValues columnValues(const Table& table, const TableColumns& columns, std::size_t column);

} // namespace quorlen
