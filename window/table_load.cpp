#include "table_load.h"

#include "busy_cursor.h"
#include "cancellable_read.h"
#include "column_dialog.h"
#include "engine/core/engine_error.h"
#include "tables/file_text.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>

#include <string>
#include <utility>
#include <vector>

namespace quorlen {

namespace {

// The table, and the notes of reading a CSV's bytes as text.
TableFile openTable(const QString& path, TableKind kind, std::vector<std::string>& notes, const ReadStop& stop)
{
    // Messages name the file as the error box names any other.
    const std::string absolute = QFileInfo(path).absoluteFilePath().toStdString();
    if (isWorkbook(kind))
        return TableFile::openWorkbook(QFile::encodeName(QFileInfo(path).absoluteFilePath()).toStdString(), kind, {},
                                       stop);
    FileText text;
    try {
        text = tableText(readFileBytes(path), std::nullopt, stop);
    } catch (const EngineError& e) {
        throw cannotRead(path, e.what());
    }
    notes = std::move(text.notes);
    return TableFile::fromContents(std::move(text.text), kind, absolute, {}, stop);
}

} // namespace

std::optional<MemoList> readTableColumn(const QString& path, TableKind kind, ColumnChooser& chooser, QWidget* parent,
                                        const MemoCapacity& capacity)
{
    const QString reading = QObject::tr("Reading %1…").arg(QFileInfo(path).fileName());
    std::vector<std::string> notes;
    std::optional<TableFile> file =
        readCancellably(parent, reading, [&](const ReadStop& stop) { return openTable(path, kind, notes, stop); });
    if (!file)
        return std::nullopt;
    notes.insert(notes.end(), file->notes().begin(), file->notes().end());
    // Nothing but blank rows: a list with no line, as an empty keyword file.
    if (file->columns().columns.empty())
        return MemoList{QString(), std::move(notes)};

    ColumnDialog dialog(*file, parent);
    if (!chooser.choose(dialog))
        return std::nullopt;
    const ColumnChoice choice = dialog.choice();

    const TableColumns columns = file->columns(choice.firstRowHoldsNames);
    const std::optional<ColumnValues> values = readCancellably(
        parent, reading, [&](const ReadStop& stop) { return file->values(columns, choice.column, stop); });
    if (!values)
        return std::nullopt;
    if (const std::string note = valuesNote(columns, choice.column, *values); !note.empty())
        notes.push_back(note);
    const BusyCursor busy;
    return MemoList{linesText(values->lines, capacity), std::move(notes)};
}

} // namespace quorlen
