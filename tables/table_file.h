#pragma once

#include "tables/table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

enum class TableKind { Csv, Tsv, Xlsx, Ods };

// A table file is known by its name alone (.csv, .tsv, .xlsx, .ods in any
// case), never by its content: a .txt keyword list may hold commas and stays
// one keyword per line.
std::optional<TableKind> tableKind(std::string_view path);
bool isTableFile(std::string_view path);
bool isWorkbook(TableKind kind);

// The table in a file's contents: for CSV and TSV their text, already
// decoded to UTF-8 (a CSV's delimiter is found from its header row; TSV is
// split at tabs); for a workbook the bytes of the file, of which the sheet
// named (or the first) is read. A CSV or TSV has no sheets, so sheet is not
// used for them. name is the file as the user knows it, for messages.
// Throws TableError.
Table readTable(std::string_view contents, TableKind kind, const std::string& name, std::string_view sheet = {});

// The same for a workbook read from its file (path, named as path in
// messages), without holding the whole file in memory.
Table readWorkbook(const std::string& path, TableKind kind, std::string_view sheet = {});

// The sheet names of a workbook, in their order, for a person to choose.
std::vector<std::string> workbookSheets(const std::string& path, TableKind kind);

} // namespace quorlen
