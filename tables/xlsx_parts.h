#pragma once

#include "tables/read_stop.h"
#include "tables/zip_archive.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// A sheet of a workbook as xl/workbook.xml lists it, with the zip member
// that holds its cells (empty when no relationship names one).
struct XlsxSheet {
    std::string name;
    std::string part;
    bool isWorksheet = false; // not a chart sheet or a dialog sheet
};

// The parts of an .xlsx package that lead to the cells: the workbook found
// through the package relationships, its sheets in their order, and its
// shared strings. Relationship targets may be relative to their source part
// (as spreadsheet programs write them) or absolute from the package root (as
// openpyxl writes them).
struct XlsxParts {
    std::vector<XlsxSheet> sheets;
    std::string sharedStrings; // empty when the workbook has none
};

XlsxParts readXlsxParts(ZipArchive& archive, const ReadStop& stop);

// The zip member that a relationship target names: from the root when it
// starts with '/', otherwise from the folder of the part that holds the
// relationship; "." and ".." steps resolved.
std::string resolvePart(std::string_view sourcePart, std::string_view target);

} // namespace quorlen
