#include "tables/table_columns.h"

#include "tables/sheet_choice.h"
#include "tables/summary_rows.h"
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

std::size_t filledCells(const Table& table, std::size_t row, std::size_t enough)
{
    std::size_t filled = 0;
    for (std::size_t c = 0; c < table.cellCount(row) && filled < enough; ++c)
        filled += table.cell(row, c).empty() ? 0u : 1u;
    return filled;
}

// The header row, and the table's width when the header's shape sets it.
struct Header {
    std::size_t row = 0;
    std::optional<std::size_t> width;
};

Header headerOf(const Table& table)
{
    std::size_t first = 0;
    while (first < table.rowCount() && filledCells(table, first, 2) < 2)
        ++first;
    if (first == 0 || first == table.rowCount())
        return {};
    // A row that names a keyword column is a header; otherwise the rows
    // below must have its shape, at least half of them two cells or more.
    for (std::size_t c = 0; c < table.cellCount(first); ++c)
        if (isKeywordHeader(table.cell(first, c)))
            return {first, std::nullopt};
    std::size_t wide = 0;
    for (std::size_t r = first + 1; r < table.rowCount(); ++r)
        wide += filledCells(table, r, 2) >= 2 ? 1u : 0u;
    const std::size_t below = table.rowCount() - first - 1;
    if (below > 0 && 2 * wide >= below)
        return {first, std::nullopt};
    // Most rows hold one cell: a list, whose first row is its header.
    return {0, table.cellCount(0)};
}

bool repeatsRow(const Table& table, std::size_t row, std::size_t header)
{
    if (table.cellCount(row) != table.cellCount(header))
        return false;
    for (std::size_t c = 0; c < table.cellCount(row); ++c)
        if (table.cell(row, c) != table.cell(header, c))
            return false;
    return true;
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

constexpr std::size_t kListedColumns = 20;

std::string counted(std::size_t count, const char* one, const char* many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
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
    if (columns.summaryRows > 0)
        out << "\n  summary rows " << columns.summaryRows;
    return out;
}

std::string columnName(const TableColumns& columns, std::size_t column)
{
    const std::string& header = columns.columns.at(column).header;
    return header.empty() ? std::to_string(column + 1) : header;
}

std::string columnList(const TableColumns& columns, bool keywordHeadersOnly)
{
    std::vector<std::string> names;
    std::size_t more = 0;
    for (std::size_t c = 0; c < columns.columns.size(); ++c) {
        if (keywordHeadersOnly && !isKeywordHeader(columns.columns[c].header))
            continue;
        if (names.size() < kListedColumns)
            names.push_back(columnName(columns, c));
        else
            ++more;
    }
    if (names.empty())
        return "none";
    return listed(names) + (more == 0 ? "" : " and " + std::to_string(more) + " more");
}

std::string valuesNote(const TableColumns& columns, std::size_t column, const ColumnValues& values)
{
    std::vector<std::string> parts;
    if (values.emptyCells > 0)
        parts.push_back(counted(values.emptyCells, "empty cell", "empty cells"));
    if (values.headerRepeats > 0)
        parts.push_back(counted(values.headerRepeats, "row repeating the header", "rows repeating the header"));
    if (values.summaryRows > 0)
        parts.push_back(counted(values.summaryRows, "summary row", "summary rows"));
    if (columns.headerRow > 0)
        parts.push_back(counted(columns.headerRow, "title row above the header", "title rows above the header"));
    if (values.outsideCells > 0)
        parts.push_back(counted(values.outsideCells, "cell beyond column 1", "cells beyond column 1"));
    std::string note;
    for (std::size_t i = 0; i < parts.size(); ++i)
        note += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    if (!note.empty())
        note = "column " + columnName(columns, column) + ", " + note + " left out";
    if (values.otherDelimiterRows > 0) {
        const std::string delimiter = values.delimiter == '\t' ? "tab" : std::string("'") + values.delimiter + "'";
        note += (note.empty() ? "" : "; ")
                + counted(values.otherDelimiterRows, "row holds", "rows hold")
                + " another delimiter but no " + delimiter + " and " + (values.otherDelimiterRows == 1 ? "is" : "are")
                + " taken whole";
    }
    return note;
}

TableColumns tableColumns(const Table& table, bool firstRowHoldsNames)
{
    TableColumns out;
    const Header header = headerOf(table);
    out.headerRow = header.row;
    out.firstRowHoldsNames = firstRowHoldsNames;
    std::size_t width = 0;
    for (std::size_t r = out.headerRow; r < table.rowCount(); ++r)
        width = std::max(width, table.cellCount(r));
    width = header.width.value_or(width);
    out.columns.resize(width);
    if (firstRowHoldsNames && out.headerRow < table.rowCount())
        for (std::size_t c = 0; c < width; ++c)
            out.columns[c].header = table.cell(out.headerRow, c);

    const bool summaries = mayHoldSummaryRows(firstRowHoldsNames, width);
    std::size_t waiting = width; // columns whose preview is not yet full
    for (std::size_t r = out.headerRow + (firstRowHoldsNames ? 1 : 0); r < table.rowCount(); ++r) {
        if (firstRowHoldsNames && repeatsRow(table, r, out.headerRow))
            continue;
        if (summaries && isSummaryRow(table, r)) {
            ++out.summaryRows;
            continue;
        }
        if (waiting == 0)
            continue; // only summary rows are still counted
        for (std::size_t c = 0; c < std::min(table.cellCount(r), width); ++c) {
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
    const std::size_t width = columns.columns.size();
    const bool summaries = mayHoldSummaryRows(columns.firstRowHoldsNames, width);
    for (std::size_t r = first; r < table.rowCount(); ++r) {
        if (columns.firstRowHoldsNames && repeatsRow(table, r, columns.headerRow)) {
            ++out.headerRepeats;
            continue;
        }
        if (summaries && isSummaryRow(table, r)) {
            ++out.summaryRows;
            continue;
        }
        if (width == 1)
            for (std::size_t c = 1; c < table.cellCount(r); ++c)
                out.outsideCells += c == column || table.cell(r, c).empty() ? 0u : 1u;
        const std::string_view value = table.cell(r, column);
        if (value.empty())
            ++out.emptyCells;
        else
            addValue(out, value, table.hasLineBreaks(), table.name());
    }
    return out;
}

} // namespace quorlen
