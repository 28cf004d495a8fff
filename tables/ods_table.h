#pragma once

#include "tables/read_stop.h"
#include "tables/table.h"
#include "tables/zip_archive.h"

#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// The cells of one sheet of an OpenDocument spreadsheet (content.xml) as the
// sheet shows them: each cell's paragraphs joined by line breaks, with its
// text:s spaces, tabs and line breaks; repeated rows and cells repeated.
// Comments, footnotes, shapes and tables nested in cells are left out, and a
// cell covered by a merged one is empty. A cell with a value but no shown text (as
// some writers leave it) gives its value. The first sheet unless sheet names
// one (its exact name, else the same name in another case).
Table readOds(ZipArchive& archive, std::string_view sheet, const ReadStop& stop = {});

// The spreadsheet's sheet names in their order.
std::vector<std::string> odsSheetNames(ZipArchive& archive, const ReadStop& stop = {});

} // namespace quorlen
