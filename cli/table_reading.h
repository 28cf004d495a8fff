#pragma once

#include "engine/core/padded_lines.h"
#include "table_options.h"
#include "tables/table_file.h"

#include <cstddef>
#include <string>

namespace quorlen::cli {

// Which LIST a table is, for the advice in a usage error.
struct ListPlace {
    std::size_t position = 1; // from 1
    std::size_t count = 1;    // LISTs given
};

// A table LIST's column as keyword lines, and what the user should be told
// about it without the LIST's name ("column Keyword, 3 empty cells left
// out"), empty when nothing.
struct TableList {
    PaddedLines lines;
    std::string note;
};

// The column of a CSV or TSV whose text has been through the encoding step.
// A table with no keyword column and none chosen, or without the column or
// sheet chosen, is a UsageFailure; one that cannot be read a Failure.
TableList readTextTable(std::string text, TableKind kind, const std::string& name, const TableChoice& choice,
                        ListPlace place);

// The column of a workbook, read from its file; fails as readTextTable does.
TableList readWorkbookList(const std::string& name, TableKind kind, const TableChoice& choice, ListPlace place);

} // namespace quorlen::cli
