#include "tables/table_columns.h"

#include "tables/sheet_choice.h"
#include "tables/table_error.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace quorlen {
namespace {

constexpr std::size_t kPreview = 3;

std::string_view trimmed(std::string_view text)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::size_t headerRowOf(const Table& table)
{
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        std::size_t filled = 0;
        for (std::size_t c = 0; c < table.cellCount(r) && filled < 2; ++c)
            filled += table.cell(r, c).empty() ? 0u : 1u;
        if (filled >= 2)
            return r;
    }
    return 0;
}

std::optional<std::size_t> keywordColumnOf(const std::vector<TableColumn>& columns)
{
    std::optional<std::size_t> found;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        if (!isKeywordHeader(columns[c].header))
            continue;
        if (found)
            return std::nullopt;
        found = c;
    }
    return found;
}

std::string columnList(const TableColumns& columns)
{
    std::vector<std::string> names;
    for (std::size_t c = 0; c < columns.columns.size(); ++c) {
        const std::string& header = columns.columns[c].header;
        names.push_back(header.empty() ? std::to_string(c + 1) : header);
    }
    return names.empty() ? "none" : listed(names);
}

} // namespace

bool isKeywordHeader(std::string_view header)
{
    static constexpr std::array<std::string_view, 8> kNames{
        "keyword", "keywords", "search term", "search terms", "query", "queries", "top queries", "searchquery"};
    header = trimmed(header);
    return std::any_of(kNames.begin(), kNames.end(), [&](std::string_view n) { return equalIgnoringCase(n, header); });
}

std::ostream& operator<<(std::ostream& out, const TableColumns& columns)
{
    out << "header row " << columns.headerRow << (columns.firstRowHoldsNames ? " (names)" : " (values)");
    for (const TableColumn& column : columns.columns) {
        out << "\n  [" << column.header << "]:";
        for (const std::string& value : column.preview)
            out << " [" << value << ']';
    }
    if (columns.keywordColumn)
        out << "\n  keyword column " << *columns.keywordColumn;
    return out;
}

TableColumns tableColumns(const Table& table, bool firstRowHoldsNames)
{
    TableColumns out;
    out.headerRow = headerRowOf(table);
    out.firstRowHoldsNames = firstRowHoldsNames;
    std::size_t width = 0;
    for (std::size_t r = out.headerRow; r < table.rowCount(); ++r)
        width = std::max(width, table.cellCount(r));
    out.columns.resize(width);
    if (firstRowHoldsNames && out.headerRow < table.rowCount())
        for (std::size_t c = 0; c < width; ++c)
            out.columns[c].header = table.cell(out.headerRow, c);

    std::size_t waiting = width; // columns whose preview is not yet full
    for (std::size_t r = out.headerRow + (firstRowHoldsNames ? 1 : 0); r < table.rowCount() && waiting > 0; ++r) {
        for (std::size_t c = 0; c < table.cellCount(r); ++c) {
            std::vector<std::string>& preview = out.columns[c].preview;
            const std::string_view value = table.cell(r, c);
            if (value.empty() || preview.size() == kPreview)
                continue;
            preview.emplace_back(value);
            waiting -= preview.size() == kPreview ? 1u : 0u;
        }
    }
    if (firstRowHoldsNames)
        out.keywordColumn = keywordColumnOf(out.columns);
    return out;
}

std::size_t chooseColumn(const TableColumns& columns, std::string_view nameOrNumber, const std::string& file)
{
    const std::string_view wanted = trimmed(nameOrNumber);
    const std::size_t count = columns.columns.size();
    std::size_t number = 0;
    const auto [end, error] = std::from_chars(wanted.data(), wanted.data() + wanted.size(), number);
    const bool isNumber = !wanted.empty() && error == std::errc() && end == wanted.data() + wanted.size();
    if (isNumber && number >= 1 && number <= count)
        return number - 1;

    const auto match = [&](auto&& equal) -> std::optional<std::size_t> {
        for (std::size_t c = 0; c < count; ++c)
            if (!columns.columns[c].header.empty() && equal(trimmed(columns.columns[c].header), wanted))
                return c;
        return std::nullopt;
    };
    std::optional<std::size_t> found = match([](std::string_view a, std::string_view b) { return a == b; });
    if (!found)
        found = match(equalIgnoringCase);
    if (found)
        return *found;
    if (isNumber)
        throw TableError(file + " has no column " + std::string(wanted) + "; it has " + std::to_string(count)
                         + (count == 1 ? " column: " : " columns: ") + columnList(columns));
    throw TableError(file + " has no column named " + std::string(wanted) + "; its columns: " + columnList(columns));
}

ColumnValues columnValues(const Table& table, const TableColumns& columns, std::size_t column)
{
    ColumnValues out;
    const std::size_t first = std::min(columns.headerRow + (columns.firstRowHoldsNames ? 1 : 0), table.rowCount());
    std::size_t bytes = 0;
    for (std::size_t r = first; r < table.rowCount(); ++r)
        bytes += table.cell(r, column).size();
    out.lines.reserve(table.rowCount() - first, bytes);
    for (std::size_t r = first; r < table.rowCount(); ++r) {
        const std::string_view value = table.cell(r, column);
        if (value.empty())
            ++out.emptyCells;
        else
            addValue(out, value, table.hasLineBreaks(), table.name());
    }
    return out;
}

} // namespace quorlen
