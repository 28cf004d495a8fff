#pragma once

// A table's cells row by row, as the tests compare them.

#include "tables/table.h"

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

} // namespace quorlen::test
