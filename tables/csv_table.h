#pragma once

#include "tables/column_values.h"
#include "tables/read_stop.h"
#include "tables/table.h"
#include "tables/table_columns.h"

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>

namespace quorlen {

// How comma-separated text is laid out: its delimiter, and where its rows
// start (past a `sep=X` first line, which spreadsheets write to name the
// delimiter and which is no row).
struct CsvLayout {
    // A plain delimiter is a layout: tests and TSV name one.
    CsvLayout(char d = ',', std::size_t from = 0) : delimiter(d), start(from) {}
    char delimiter;
    std::size_t start;
    // False when no candidate split the rows, yet each of the first rows
    // holds some other mark as often as the next (`red shoes|10`): the
    // text is read as one column, and the reader should be told.
    bool split = true;
};

// The layout of CSV text: a `sep=X` first line names the delimiter;
// otherwise it is comma, semicolon (as spreadsheets in much of Europe write
// it) or tab. Each is tried on the first rows; the one that splits the
// header row (the first with two or more non-empty cells) into the most
// cells that the rows after it repeat wins, so a title line with a comma
// above a tab-separated header does not mislead it.
CsvLayout csvLayout(std::string_view text, const ReadStop& stop = {});
char csvDelimiter(std::string_view text);

// A field longer than this is refused: a spreadsheet cell holds at most
// 32,767 characters (at most 131,068 bytes of UTF-8), so no export holds
// one, and a quote never closed costs no more than this to find.
constexpr std::size_t kMaxCsvFieldBytes = std::size_t{1} << 20;

// Rows of comma-separated text as RFC 4180 has them: fields split at the
// delimiter, rows at CR LF, LF or CR; a field that starts with a double quote
// holds delimiters, line breaks and doubled quotes up to its closing quote
// (text between that quote and the next delimiter is kept as it is). A quote
// inside an unquoted field is an ordinary character. The text is UTF-8
// already. At most maxRows rows (rows that hold text) are read. Throws
// TableError naming the file and line for a quoted field never closed, a
// field past kMaxCsvFieldBytes and a row past kMaxColumns fields;
// TableReadStopped when stop asks.
Table readCsv(std::string_view text, CsvLayout layout, std::string name,
              std::size_t maxRows = std::numeric_limits<std::size_t>::max(), const ReadStop& stop = {});

// Where one column's values are in the text, and what else the rows hold
// that the column's values leave out.
struct CsvColumn {
    std::size_t firstRow = 0; // counted as readCsv counts rows
    std::size_t column = 0;
    // The header row's cells, when it holds names: a row equal to it is a
    // repeated header, no value.
    std::vector<std::string> header;
    // The table's columns: cells beyond them are counted when it has one.
    std::size_t width = 0;
};

// Where a column chosen from columns is.
CsvColumn csvColumn(const TableColumns& columns, std::size_t column);

// One column's values straight from the text: the same lines as readCsv
// then columnValues give, without holding every cell of the table on the
// way; rows of one field that another candidate delimiter would have split
// are counted in otherDelimiterRows.
ColumnValues csvColumnValues(std::string_view text, CsvLayout layout, const std::string& name, const CsvColumn& column,
                             const ReadStop& stop = {});

} // namespace quorlen
