#include "engine/limits/row_limits.h"

#include "engine/core/memory_size.h"
#include "engine/limits/kept_limits.h"
#include "engine/rows/kept_combinations.h"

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
    const WideCount end = rows.first + rows.count;
    // A list that only names counts as one of empty lines.
    const std::uint32_t standing = namingOnlyPositions(format);
    if (standing != 0)
        columns = keywordParts(columns, standing);
    if (orders == ColumnOrders::Given) {
        WideCount total(types);
        for (const PaddedLines& lines : columns)
            total *= WideCount(static_cast<std::uint64_t>(lines.count()));
        if (end > total)
            throw std::out_of_range("rows beyond the run");
        if (rows.count.isZero())
            return {};
        if (beforeEachOrder)
            beforeEachOrder();
        return rowLimitCounts(KeywordLimits(columns, format.line.separator), types, rows);
    }

    KeptLimits limits(std::move(columns), format.line.separator, standing);
    const std::size_t k = limits.classes().size();
    std::vector<KeptCombinations> kept;
    WideCount total;
    for (std::uint64_t order = 0; order < columnOrderCount(k, standing); ++order) {
        kept.emplace_back(limits.classes(), columnOrder(k, order, standing), standing);
        total += WideCount(types) * kept.back().all().combinations;
    }
    if (end > total)
        throw std::out_of_range("rows beyond the run");

    // Only the orders the stretch touches are counted, one at a time.
    LimitCounts counts;
    WideCount start; // the order's first row
    for (std::uint64_t order = 0; order < kept.size() && start < end; ++order) {
        const WideCount stop = start + WideCount(types) * kept[heldSize(order)].all().combinations;
        if (rows.first < stop && start < stop) {
            if (beforeEachOrder)
                beforeEachOrder();
            const WideCount from = rows.first > start ? rows.first - start : WideCount();
            const WideCount to = min(end, stop) - start;
            counts = counts + limits.rows(columnOrder(k, order, standing), kept[heldSize(order)], types, {from, to - from});
        }
        start = stop;
    }
    return counts;
}

LimitCounts keywordLimitCounts(std::vector<PaddedLines> columns, std::string_view separator, ColumnOrders orders,
                               std::uint32_t namingOnly)
{
    if (namingOnly != 0)
        columns = keywordParts(columns, namingOnly);
    if (orders == ColumnOrders::Given)
        return countLimitBreaks(columns, separator);
    KeptLimits limits(std::move(columns), separator, namingOnly);
    const std::size_t k = limits.classes().size();
    LimitCounts counts;
    for (std::uint64_t order = 0; order < columnOrderCount(k, namingOnly); ++order)
        counts = counts + limits.whole(columnOrder(k, order, namingOnly));
    return counts;
}

} // namespace quorlen
