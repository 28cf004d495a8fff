#pragma once

#include "engine/core/line_source.h"
#include "engine/core/padded_lines.h"
#include "engine/limits/keyword_limits.h"
#include "engine/rows/row_format.h"
#include "engine/sequence/column_orders.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quorlen {

// The rows each combination fans out into: one per match type.
std::uint64_t rowsPerCombination(const RowFormat& format);

// How many of the rows [first, first + count) of a run hold a keyword that
// breaks each limit, where combination c is rows [c * types, (c + 1) * types):
// a combination counts once for each of its rows in the stretch, so a
// stretch that starts or ends inside a combination's match types counts
// that combination only for the rows it takes. `keywords` is the rows.
LimitCounts rowLimitCounts(const KeywordLimits& limits, std::uint64_t types, const LineRange& rows);

// The same over the rows a format writes from the columns in the order
// given, or in every order one after another, each keyword once (as
// OrderedRows writes them), each order counted over its own columns. The
// keyword is the joined combination without notation. Counting an order
// reads all its lines (once for each set of non-empty lists it writes), so
// `beforeEachOrder` is called before each; whatever it throws ends the
// count.
LimitCounts rowLimitCounts(std::vector<PaddedLines> columns, const RowFormat& format, ColumnOrders orders,
                           const LineRange& rows, const std::function<void()>& beforeEachOrder = {});

// The keywords of the whole run, one row each: rowLimitCounts over every
// row of a format of one match type, at the cost of a few passes over the
// lines rather than one per order (with a blank-edged separator such as
// the default space). The lists at the positions of namingOnly (bit p for
// position p) only name ad groups or campaigns: no part of any keyword,
// they keep their place in every order (namingOnlyPositions).
LimitCounts keywordLimitCounts(std::vector<PaddedLines> columns, std::string_view separator, ColumnOrders orders,
                               std::uint32_t namingOnly = 0);

} // namespace quorlen
