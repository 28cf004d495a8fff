#include "table_load.h"

#include "busy_cursor.h"
#include "column_dialog.h"
#include "engine/core/engine_error.h"
#include "tables/file_text.h"

#include <QFile>
#include <QFileInfo>

#include <string>
#include <utility>
#include <vector>

namespace quorlen {

namespace {

// The table, and the notes of reading a CSV's bytes as text.
TableFile openTable(const QString& path, TableKind kind, std::vector<std::string>& notes)
{
    // Messages name the file as the error box names any other.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (isWorkbook(kind))
        return TableFile::openWorkbook(QFile::encodeName(absolute).toStdString(), kind);
    FileText text;
    try {
        text = tableText(readFileBytes(path));
    } catch (const EngineError& e) {
        throw cannotRead(path, e.what());
    }
    notes = std::move(text.notes);
    return TableFile::fromContents(std::move(text.text), kind, absolute.toStdString());
}

// As the command line tells it: the column by header, else by number.
std::string emptyCellsNote(const TableColumns& columns, std::size_t column, std::size_t count)
{
    const std::string& header = columns.columns.at(column).header;
    return "column " + (header.empty() ? std::to_string(column + 1) : header) + ", " + std::to_string(count)
        + (count == 1 ? " empty cell" : " empty cells") + " left out";
}

} // namespace

std::optional<MemoList> readTableColumn(const QString& path, TableKind kind, ColumnChooser& chooser, QWidget* parent,
                                        const MemoCapacity& capacity)
{
    std::vector<std::string> notes;
    const TableFile file = [&] {
        const BusyCursor busy;
        return openTable(path, kind, notes);
    }();
    // Nothing but blank rows: a list with no line, as an empty keyword file.
    if (file.columns().columns.empty())
        return MemoList{QString(), std::move(notes)};

    ColumnDialog dialog(file, parent);
    if (!chooser.choose(dialog))
        return std::nullopt;
    const ColumnChoice choice = dialog.choice();

    const BusyCursor busy;
    const TableColumns columns = file.columns(choice.firstRowHoldsNames);
    const ColumnValues values = file.values(columns, choice.column);
    if (values.emptyCells != 0)
        notes.push_back(emptyCellsNote(columns, choice.column, values.emptyCells));
    return MemoList{linesText(values.lines, capacity), std::move(notes)};
}

} // namespace quorlen
