#include "table_reading.h"

#include "failure.h"
#include "tables/sheet_choice.h"
#include "tables/table_error.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace quorlen::cli {

namespace {

// A column as a person knows it: its header, or its number when it has none.
std::string columnName(const TableColumns& columns, std::size_t column)
{
    const std::string& header = columns.columns[column].header;
    return header.empty() ? std::to_string(column + 1) : header;
}

std::string columnNames(const TableColumns& columns, bool keywordHeadersOnly)
{
    std::vector<std::string> names;
    for (std::size_t c = 0; c < columns.columns.size(); ++c)
        if (!keywordHeadersOnly || isKeywordHeader(columns.columns[c].header))
            names.push_back(columnName(columns, c));
    return listed(names);
}

// The usage error of a table whose keyword column cannot be guessed.
[[noreturn]] void noKeywordColumn(const TableColumns& columns, const std::string& name, ListPlace place)
{
    const auto headed = std::count_if(columns.columns.begin(), columns.columns.end(),
                                      [](const TableColumn& c) { return isKeywordHeader(c.header); });
    std::string message =
        headed > 1 ? name + " has more than one keyword column: " + columnNames(columns, true)
                   : name + " has no column headed Keyword, Search term, Query or the like; its columns: "
                         + columnNames(columns, false);
    message += "; choose one with --column=NAME or --column=N";
    if (place.count > 1)
        message += " (--column=" + std::to_string(place.position) + ":NAME for this LIST alone)";
    throw UsageFailure(message);
}

bool isNumber(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

TableList columnOf(const TableFile& file, const TableChoice& choice, ListPlace place)
{
    TableColumns columns = file.columns();
    if (columns.columns.empty())
        return {}; // nothing but blank rows: a list with no line
    // A table of one column whose first row is no keyword header is a list
    // like any other: that row is a keyword, which taking it for a header
    // would drop without a word. Named by that header, it is one.
    const bool oneUnnamedColumn = columns.columns.size() == 1 && !columns.keywordColumn
                                  && (!choice.column || isNumber(*choice.column));
    if (oneUnnamedColumn)
        columns = file.columns(false);
    std::size_t column = 0;
    if (choice.column) {
        try {
            column = chooseColumn(columns, *choice.column, file.name());
        } catch (const TableError& e) {
            throw UsageFailure(e.what());
        }
    } else if (columns.keywordColumn) {
        column = *columns.keywordColumn;
    } else if (!oneUnnamedColumn) {
        noKeywordColumn(columns, file.name(), place);
    }
    ColumnValues values = file.values(columns, column);
    TableList list{std::move(values.lines), {}};
    if (values.emptyCells > 0)
        list.note = "column " + columnName(columns, column) + ", " + std::to_string(values.emptyCells)
                    + (values.emptyCells == 1 ? " empty cell left out" : " empty cells left out");
    return list;
}

// The sheet named, exactly as the workbook spells it; naming one it lacks
// is the user's to change, a workbook that cannot be read a failure.
std::string sheetOf(const std::string& name, TableKind kind, const std::string& wanted)
{
    const std::vector<std::string> sheets = workbookSheets(name, kind);
    try {
        return sheets[chooseSheet(sheets, wanted, name)];
    } catch (const TableError& e) {
        throw UsageFailure(e.what());
    }
}

} // namespace

TableList readTextTable(std::string text, TableKind kind, const std::string& name, const TableChoice& choice,
                        ListPlace place)
{
    try {
        return columnOf(TableFile::fromContents(std::move(text), kind, name), choice, place);
    } catch (const TableError& e) {
        throw Failure(e.what());
    }
}

TableList readWorkbookList(const std::string& name, TableKind kind, const TableChoice& choice, ListPlace place)
{
    try {
        const std::string sheet = choice.sheet ? sheetOf(name, kind, *choice.sheet) : std::string();
        return columnOf(TableFile::openWorkbook(name, kind, sheet), choice, place);
    } catch (const TableError& e) {
        throw Failure(e.what());
    }
}

} // namespace quorlen::cli
