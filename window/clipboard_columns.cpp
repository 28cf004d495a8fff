#include "clipboard_columns.h"

#include "ansi_text.h"
#include "keyword_file.h"
#include "tables/copied_cells.h"
#include "tables/table_error.h"

#include <string>

namespace quorlen {

bool holdsColumns(const QString& text)
{
    return text.contains(QLatin1Char('\t'));
}

std::vector<ColumnValues> clipboardColumns(const QString& text)
{
    try {
        return copiedCellColumns(bytesOfText(text));
    } catch (const TableError& e) {
        throw KeywordFileError(e.what());
    }
}

} // namespace quorlen
