#pragma once

#include "engine/core/padded_lines.h"
#include "environment.h"
#include "table_options.h"
#include "tables/table_file.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorlen::cli {

// Which LIST a table is, for the advice in a usage error.
struct ListPlace {
    std::size_t position = 1; // from 1
    std::size_t count = 1;    // LISTs given
};

// A table LIST's column as keyword lines, and what the user should be told
// about it without the LIST's name ("read as UTF-16", "column Keyword, 3
// empty cells left out").
struct TableList {
    PaddedLines lines;
    std::vector<std::string> notes;
};

// The column of a CSV or TSV from the file's bytes, read as text
// (tables/file_text.h: a legacy encoding detected unless one is stated). A
// table with no keyword column and none chosen, or without the column or
// sheet chosen, is a UsageFailure; one that cannot be read a Failure; a stop
// signal while it is read throws StoppedEarly.
TableList readTextTable(std::string bytes, const std::optional<std::string>& encoding, TableKind kind,
                        const std::string& name, const TableChoice& choice, ListPlace place, const Environment& env);

// The column of a workbook, read from its file; fails as readTextTable does.
TableList readWorkbookList(const std::string& name, TableKind kind, const TableChoice& choice, ListPlace place,
                           const Environment& env);

} // namespace quorlen::cli
