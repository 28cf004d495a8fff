#include "tables/copied_cells.h"

#include "tables/csv_table.h"
#include "tables/table_columns.h"
#include "tables/table_error.h"

#include <string>

namespace quorlen {

namespace {

// What the tables library names the text in its messages.
const std::string kName = "the clipboard";

} // namespace

bool holdsCopiedCells(std::string_view text)
{
    return text.find('\t') != std::string_view::npos;
}

std::vector<ColumnValues> copiedCellColumns(std::string_view text)
{
    try {
        const Table table = readCsv(text, '\t', kName);
        TableColumns columns;
        columns.firstRowHoldsNames = false;
        columns.columns.resize(table.columnCount());
        std::vector<ColumnValues> values;
        for (std::size_t c = 0; c < table.columnCount(); ++c)
            values.push_back(columnValues(table, columns, c));
        return values;
    } catch (const TableError& e) {
        // The library names the text as a file; here it is the clipboard.
        std::string_view why = e.what();
        const std::string prefix = "Cannot read file " + kName + ": ";
        if (why.starts_with(prefix))
            why.remove_prefix(prefix.size());
        throw TableError("Cannot paste the clipboard's columns: " + std::string(why));
    }
}

} // namespace quorlen
