#pragma once

#include "tables/column_values.h"
#include "tables/csv_table.h"
#include "tables/read_stop.h"
#include "tables/table.h"
#include "tables/table_columns.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

enum class TableKind { Csv, Tsv, Xlsx, Ods };

// A table file is known by its name alone (.csv, .tsv, .xlsx, .ods in any
// case), never by its content: a .txt keyword list may hold commas and stays
// one keyword per line.
std::optional<TableKind> tableKind(std::string_view path);
bool isTableFile(std::string_view path);
bool isWorkbook(TableKind kind);

// The whole table in a file's contents: for CSV and TSV their text, already
// decoded to UTF-8 (a CSV's delimiter is found from its header row; TSV is
// split at tabs); for a workbook the bytes of the file, of which the sheet
// named (or the first) is read. A CSV or TSV has no sheets, so sheet is not
// used for them. name is the file as the user knows it, for messages.
// Throws TableError.
Table readTable(std::string_view contents, TableKind kind, const std::string& name, std::string_view sheet = {},
                const ReadStop& stop = {});

// The same for a workbook read from its file (path, named as path in
// messages), without holding the whole file in memory. stop is asked
// between chunks of the sheet; a stop throws TableReadStopped.
Table readWorkbook(const std::string& path, TableKind kind, std::string_view sheet = {}, const ReadStop& stop = {});

// The sheet names of a workbook, in their order, for a person to choose.
std::vector<std::string> workbookSheets(const std::string& path, TableKind kind, const ReadStop& stop = {});

// A table file read as far as choosing a column needs, then one column's
// values: what the front ends use. A CSV or TSV keeps its text and reads a
// chosen column straight from it (as fast as a keyword list of the same
// lines, give or take); its columns are those of its first kHeadRows rows.
// A workbook is read whole once.
class TableFile {
public:
    static constexpr std::size_t kHeadRows = 1000;

    // contents as for readTable; a CSV's text is kept, not copied.
    static TableFile fromContents(std::string contents, TableKind kind, std::string name, std::string_view sheet = {},
                                  const ReadStop& stop = {});
    // A workbook from its file, as readWorkbook reads it.
    static TableFile openWorkbook(const std::string& path, TableKind kind, std::string_view sheet = {},
                                  const ReadStop& stop = {});

    const std::string& name() const { return name_; }
    // What the reader should be told about the file as a whole, without
    // its name ("no delimiter found; read as one column").
    const std::vector<std::string>& notes() const { return notes_; }

    // The columns by header (or by number when the first row holds no
    // names), each with its first values, and the keyword column's guess.
    TableColumns columns(bool firstRowHoldsNames = true) const { return tableColumns(table_, firstRowHoldsNames); }
    // The values below the header row of columns (from it, when the first
    // row holds no names).
    ColumnValues values(const TableColumns& columns, std::size_t column, const ReadStop& stop = {}) const;

private:
    TableFile(std::string name, Table table) : name_(std::move(name)), table_(std::move(table)) {}

    std::string name_;
    Table table_;      // a CSV's first rows, or a workbook's sheet
    std::string text_; // a CSV's text
    std::optional<CsvLayout> layout_; // none for a workbook
    std::vector<std::string> notes_;
};

} // namespace quorlen
