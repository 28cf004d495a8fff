#include "tables/column_values.h"

#include "tables/table_error.h"

#include <cstdint>
#include <limits>

namespace quorlen {
namespace {

// Appends a cell as one line: its line breaks made spaces.
void appendOneLine(std::string& out, std::string_view value)
{
    for (;;) {
        const std::size_t at = value.find_first_of("\r\n");
        if (at == std::string_view::npos) {
            out.append(value);
            return;
        }
        out.append(value.substr(0, at)).push_back(' ');
        const bool crLf = value[at] == '\r' && at + 1 < value.size() && value[at + 1] == '\n';
        value.remove_prefix(at + (crLf ? 2 : 1));
    }
}

} // namespace

std::string ColumnValues::text() const
{
    std::string out;
    for (std::int32_t i = 0; i < lines.count(); ++i)
        out.append(i > 0 ? "\n" : "").append(lines.line(i));
    return out;
}

void addValue(ColumnValues& values, std::string_view cell, bool mayHoldBreaks, const std::string& file)
{
    if (values.lines.count() == std::numeric_limits<std::int32_t>::max())
        throw TableError("Cannot read file " + file + ": more than 2147483647 values in a column");
    if (mayHoldBreaks)
        values.lines.appendWith([cell](std::string& into) { appendOneLine(into, cell); });
    else
        values.lines.append(cell);
}

} // namespace quorlen
