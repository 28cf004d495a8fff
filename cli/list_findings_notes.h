#pragma once

#include "engine/rows/row_format.h"
#include "engine/sequence/column_orders.h"
#include "environment.h"
#include "list_reading.h"

#include <string>
#include <vector>

namespace quorlen::cli {

// The notes an ad-platform run gives about its lists (list_findings.h):
// "brands.txt: 1 empty line: 15 keywords have no part from it" and
// "brands.txt: lines 4 and 9 differ only in case: the platforms take them as
// one keyword", the second with how many more such lines the list holds.
// Lines are named as the LIST has them. Nothing for plain lines.
std::vector<std::string> listFindingNotes(const ListColumns& lists, const RowFormat& format, ColumnOrders orders);

} // namespace quorlen::cli
