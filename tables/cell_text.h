#pragma once

#include "tables/table_error.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace quorlen {

// A spreadsheet cell holds at most 32,767 characters (Excel's limit, about
// 96 KiB in UTF-8); a workbook cell, shared string or repeated space run
// past 1 MiB is a damaged or hostile file's, refused before it costs more.
inline constexpr std::size_t kMaxCellText = std::size_t{1} << 20;

// Appends piece, or count copies of c, to a cell's text, refusing text past
// kMaxCellText (what names the file and part) before spending memory on it.
inline void checkCellRoom(const std::string& cell, std::size_t more, std::string_view what)
{
    if (more > kMaxCellText - std::min(cell.size(), kMaxCellText))
        throw TableError(std::string(what) + " is damaged: a cell holds more than 1 MiB of text");
}

inline void appendCellText(std::string& cell, std::string_view piece, std::string_view what)
{
    checkCellRoom(cell, piece.size(), what);
    cell.append(piece);
}

inline void appendCellText(std::string& cell, std::size_t count, char c, std::string_view what)
{
    checkCellRoom(cell, count, what);
    cell.append(count, c);
}

} // namespace quorlen
