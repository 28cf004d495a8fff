#pragma once

// A table's cells row by row, as the tests compare them.

#include "tables/column_values.h"
#include "tables/table.h"

#include <cstdint>

#include <string>
#include <vector>

namespace quorlen::test {

using Rows = std::vector<std::vector<std::string>>;

inline Rows rowsOf(const Table& table)
{
    Rows rows;
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        rows.emplace_back();
        for (std::size_t c = 0; c < table.cellCount(r); ++c)
            rows.back().emplace_back(table.cell(r, c));
    }
    return rows;
}

// A column's keyword lines, as the tests compare them.
inline std::vector<std::string> linesOf(const ColumnValues& values)
{
    std::vector<std::string> out;
    for (std::int32_t i = 0; i < values.lines.count(); ++i)
        out.emplace_back(values.lines.line(i));
    return out;
}

} // namespace quorlen::test
