#pragma once

#include "tables/read_stop.h"
#include "tables/table.h"
#include "tables/zip_archive.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// The cells of one sheet of an .xlsx workbook as the sheet shows them:
// shared and inline strings (rich-text runs joined), formula results,
// TRUE/FALSE, error values, numbers in their shortest form. Cell references
// place cells, in any order, so skipped cells are empty. The first worksheet unless sheet
// names one (its exact name, else the same name in another case).
Table readXlsx(ZipArchive& archive, std::string_view sheet, const ReadStop& stop = {});

// The workbook's sheet names in their order.
std::vector<std::string> xlsxSheetNames(ZipArchive& archive, const ReadStop& stop = {});

// The 0-based column of a cell reference ("A1" 0, "AB7" 27); -1 when it
// has no column letters or lies beyond the last column, XFD.
long referenceColumn(std::string_view reference);

} // namespace quorlen
