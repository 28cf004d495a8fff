#pragma once

#include "engine/rows/row_format.h"
#include "engine/sequence/column_orders.h"
#include "export_columns.h"

#include <optional>
#include <string>
#include <vector>

namespace quorlen {

// What keeps an export's rows from being written, in the window's words:
// a message that names a column names it by the window's number (1 to 5,
// unticked columns counted), not by its place among the columns that take
// part, which is the engine's.

// "column 3", "column 5", ... for each column of the export.
std::vector<std::string> windowColumnNames(const ExportColumns& columns);

// A column naming the campaigns or ad groups that holds an empty line,
// which would name nothing.
std::optional<std::string> emptyNameProblem(const ExportColumns& columns, const RowFormat& format);

// The first text of the rows that the file's platform refuses or that a
// spreadsheet would run as a formula (findRefusedText), with where it is.
std::optional<std::string> refusedTextProblem(const ExportColumns& columns, const RowFormat& format,
                                              ColumnOrders orders);

} // namespace quorlen
