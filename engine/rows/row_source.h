#pragma once

#include "engine/core/line_source.h"
#include "engine/core/padded_lines.h"
#include "engine/rows/row_format.h"
#include "engine/sequence/column_orders.h"

#include <memory>
#include <vector>

namespace quorlen {

// The rows a run writes: the columns in the order given (a RowSequence), or
// once in every order of them (OrderedRows). The columns are those that
// take part, each with at least one line. Throws FormatError for a format
// that cannot be written with them.
std::unique_ptr<const LineSource> makeRowSource(std::vector<PaddedLines> columns, const RowFormat& format,
                                                ColumnOrders orders);

} // namespace quorlen
