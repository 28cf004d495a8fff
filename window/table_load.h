#pragma once

#include "keyword_file.h"
#include "tables/table_file.h"

#include <QString>

#include <optional>

class QWidget;

namespace quorlen {

class ColumnChooser;

// One column of a table file as memo text: the file read (CSV and TSV as
// tableText reads them: marks, UTF-16 and a NUL as any list, and a legacy
// encoding detected; workbooks as they are), its column chosen in the column
// dialog through chooser, its values joined by line breaks
// (ColumnValues::text()). The file and the column are read off the GUI
// thread, with a dialog to cancel them after a second. The notes are the
// reading's and what the column left out. A table of blank rows is an empty
// list, without a question. Nothing when the dialog or a read was cancelled.
// Throws KeywordFileError for a file that cannot be read or a column beyond
// capacity, TableError for a file that is no table of its kind.
std::optional<MemoList> readTableColumn(const QString& path, TableKind kind, ColumnChooser& chooser, QWidget* parent,
                                        const MemoCapacity& capacity = {});

} // namespace quorlen
