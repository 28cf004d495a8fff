#include "table_reading.h"

#include "failure.h"
#include "tables/sheet_choice.h"
#include "tables/table_error.h"
#include "engine/core/engine_error.h"
#include "tables/file_text.h"
#include "tables/legacy_encoding.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace quorlen::cli {

namespace {

// The usage error of a table whose keyword column cannot be guessed.
[[noreturn]] void noKeywordColumn(const TableColumns& columns, const std::string& name, ListPlace place)
{
    const auto headed = std::count_if(columns.columns.begin(), columns.columns.end(),
                                      [](const TableColumn& c) { return isKeywordHeader(c.header); });
    std::string message =
        headed > 1 ? name + " has more than one keyword column: " + columnList(columns, true)
                   : name + " has no column headed Keyword, Search term, Query or the like; its columns: "
                         + columnList(columns);
    message += "; choose one with --column=NAME or --column=N";
    if (place.count > 1)
        message += " (--column=" + std::to_string(place.position) + ":NAME for this LIST alone)";
    throw UsageFailure(message);
}

// What a table read asks between stretches of rows: whether a stop
// signal has come.
ReadStop readStop(const Environment& env)
{
    return ReadStop([&env] { return env.stop != nullptr && env.stop->load() != 0; });
}

bool isNumber(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

TableList columnOf(const TableFile& file, const TableChoice& choice, ListPlace place, const ReadStop& stop)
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
    ColumnValues values = file.values(columns, column, stop);
    TableList list{std::move(values.lines), file.notes()};
    if (const std::string note = valuesNote(columns, column, values); !note.empty())
        list.notes.push_back(note);
    return list;
}

// The sheet named, exactly as the workbook spells it; naming one it lacks
// is the user's to change, a workbook that cannot be read a failure.
std::string sheetOf(const std::string& name, TableKind kind, const std::string& wanted, const ReadStop& stop)
{
    const std::vector<std::string> sheets = workbookSheets(name, kind, stop);
    try {
        return sheets[chooseSheet(sheets, wanted, name)];
    } catch (const TableError& e) {
        throw UsageFailure(e.what());
    }
}

} // namespace

TableList readTextTable(std::string bytes, const std::optional<std::string>& encoding, TableKind kind,
                        const std::string& name, const TableChoice& choice, ListPlace place, const Environment& env)
{
    const ReadStop stop = readStop(env);
    try {
        FileText text = tableText(std::move(bytes), encoding, stop);
        TableList list =
            columnOf(TableFile::fromContents(std::move(text.text), kind, name, {}, stop), choice, place, stop);
        list.notes.insert(list.notes.begin(), text.notes.begin(), text.notes.end());
        return list;
    } catch (const TableReadStopped&) {
        stopIfAsked(env);
        throw;
    } catch (const TableError& e) {
        throw Failure(e.what());
    } catch (const EngineError& e) {
        throw Failure("Cannot read file " + name + ": " + e.what());
    } catch (const EncodingError& e) {
        throw Failure("Cannot read file " + name + ": " + e.what());
    }
}

TableList readWorkbookList(const std::string& name, TableKind kind, const TableChoice& choice, ListPlace place,
                           const Environment& env)
{
    const ReadStop stop = readStop(env);
    try {
        const std::string sheet = choice.sheet ? sheetOf(name, kind, *choice.sheet, stop) : std::string();
        return columnOf(TableFile::openWorkbook(name, kind, sheet, stop), choice, place, stop);
    } catch (const TableReadStopped&) {
        stopIfAsked(env);
        throw;
    } catch (const TableError& e) {
        throw Failure(e.what());
    }
}

} // namespace quorlen::cli
