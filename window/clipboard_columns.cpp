#include "clipboard_columns.h"

#include "ansi_text.h"
#include "keyword_file.h"
#include "tables/csv_table.h"
#include "tables/table_columns.h"
#include "tables/table_error.h"

#include <string>
#include <string_view>

namespace quorlen {

namespace {

// What the tables library names the text in its messages.
const std::string kName = "the clipboard";

} // namespace

bool holdsColumns(const QString& text)
{
    return text.contains(QLatin1Char('\t'));
}

std::vector<ColumnValues> clipboardColumns(const QString& text)
{
    const std::string bytes = bytesOfText(text);
    try {
        const Table table = readCsv(bytes, '\t', kName);
        // Every row is data: copied cells come without a header row of
        // their own, and a header a person copies is a keyword like any other.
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
        throw KeywordFileError("Cannot paste the clipboard's columns: " + std::string(why));
    }
}

} // namespace quorlen
