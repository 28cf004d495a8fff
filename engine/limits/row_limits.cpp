#include "engine/limits/row_limits.h"

#include <stdexcept>

namespace quorlen {

namespace {

// The rows before row r: every combination before r's own once per type,
// and r's own once for each of its types before r.
LimitCounts rowsBefore(const KeywordLimits& limits, std::uint64_t types, const WideCount& r)
{
    const WideCount::Division split = r.divMod(types);
    LimitCounts counts = WideCount(types) * limits.counts(WideCount(), split.quotient);
    if (split.remainder > 0)
        counts = counts + WideCount(split.remainder) * limits.counts(split.quotient, WideCount(1));
    return counts;
}

} // namespace

std::uint64_t rowsPerCombination(const RowFormat& format)
{
    return format.matches.empty() ? 1 : format.matches.size();
}

LimitCounts rowLimitCounts(const KeywordLimits& limits, std::uint64_t types, const LineRange& rows)
{
    if (types == 0)
        throw std::invalid_argument("a combination without rows");
    if (rows.first + rows.count > limits.keywordCount() * WideCount(types))
        throw std::out_of_range("rows beyond the run");
    return rowsBefore(limits, types, rows.first + rows.count) - rowsBefore(limits, types, rows.first);
}

LimitCounts rowLimitCounts(std::vector<PaddedLines> columns, const RowFormat& format, ColumnOrders orders,
                           const LineRange& rows, const std::function<void()>& beforeEachOrder)
{
    const std::uint64_t types = rowsPerCombination(format);
    WideCount rowsPerOrder(types);
    for (const PaddedLines& lines : columns)
        rowsPerOrder *= WideCount(static_cast<std::uint64_t>(lines.count()));
    ColumnArrangement arrangement(std::move(columns));
    const std::uint64_t orderCount = orders == ColumnOrders::All ? columnOrderCount(arrangement.size()) : 1;
    const WideCount end = rows.first + rows.count;
    if (end > rowsPerOrder * WideCount(orderCount))
        throw std::out_of_range("rows beyond the run");

    // Only the orders the stretch touches are counted, each with limits of
    // its own, one at a time.
    LimitCounts counts;
    WideCount start; // the order's first row
    for (std::uint64_t order = 0; order < orderCount && start < end; ++order) {
        const WideCount stop = start + rowsPerOrder;
        if (rows.first < stop) {
            if (beforeEachOrder)
                beforeEachOrder();
            const KeywordLimits limits(arrangement.inOrder(columnOrder(arrangement.size(), order)),
                                       format.line.separator);
            const WideCount from = rows.first > start ? rows.first - start : WideCount();
            const WideCount to = min(end, stop) - start;
            counts = counts + rowLimitCounts(limits, types, {from, to - from});
        }
        start = stop;
    }
    return counts;
}

} // namespace quorlen
