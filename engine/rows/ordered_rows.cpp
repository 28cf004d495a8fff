#include "engine/rows/ordered_rows.h"

#include "engine/rows/file_head.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quorlen {

OrderedRows::OrderedRows(std::vector<PaddedLines> columns, const RowFormat& format)
    : format_(format), orderCount_(columnOrderCount(columns.size())), columns_(std::move(columns))
{
    format_.header = false;
    const std::lock_guard lock(mutex_);
    const std::shared_ptr<const RowSequence> first = build(0); // a format the columns cannot take throws here
    header_ = fileHead(columns_.inOrder(columnOrder(columns_.size(), 0)), format); // the order given
    rowsPerOrder_ = first->lineCount();
    bytesPerOrder_ = first->bytesBefore(rowsPerOrder_);
}

OrderedRows::Place OrderedRows::placeOf(const WideCount& n) const
{
    // Orders are few (120 at most), and rows per order may pass 64 bits.
    Place p;
    WideCount start;
    while (p.order < orderCount_ && start + rowsPerOrder_ <= n) {
        start += rowsPerOrder_;
        ++p.order;
    }
    p.row = n - start;
    return p;
}

WideCount OrderedRows::bytesBefore(const WideCount& n) const
{
    if (n > lineCount())
        throw std::out_of_range("row beyond the sequence");
    if (n.isZero())
        return {};
    const Place p = placeOf(n);
    WideCount bytes = WideCount(header_.size()) + WideCount(p.order) * bytesPerOrder_;
    if (!p.row.isZero())
        bytes += rowsIn(p.order)->bytesBefore(p.row);
    return bytes;
}

char* OrderedRows::form(const WideCount& first, std::uint64_t count, char* out) const
{
    if (first + WideCount(count) > lineCount())
        throw std::out_of_range("rows beyond the sequence");
    if (count == 0)
        return out;
    if (first.isZero()) {
        std::memcpy(out, header_.data(), header_.size());
        out += header_.size();
    }
    Place p = placeOf(first);
    while (count > 0) {
        const WideCount left = rowsPerOrder_ - p.row;
        const std::uint64_t take = left < WideCount(count) ? left.low64() : count;
        out = rowsIn(p.order)->form(p.row, take, out);
        count -= take;
        ++p.order;
        p.row = WideCount();
    }
    return out;
}

std::shared_ptr<const RowSequence> OrderedRows::rowsIn(std::uint64_t order) const
{
    const std::lock_guard lock(mutex_);
    ++uses_;
    for (Kept& k : kept_) {
        if (k.order == order) {
            k.lastUse = uses_;
            return k.rows;
        }
    }
    return build(order);
}

// Built under the lock: the lists are moved into this order, and builds
// are rare (a run crosses an order every rowsPerOrder_ rows), so one at a
// time is no loss.
std::shared_ptr<const RowSequence> OrderedRows::build(std::uint64_t order) const
{
    const ColumnOrder columnsInOrder = columnOrder(columns_.size(), order);
    RowFormat format = format_;
    if (format.adGroupColumn && *format.adGroupColumn < columnsInOrder.size())
        format.adGroupColumn = positionIn(columnsInOrder, *format.adGroupColumn);
    if (format.campaignColumn && *format.campaignColumn < columnsInOrder.size())
        format.campaignColumn = positionIn(columnsInOrder, *format.campaignColumn);
    // Dropped before the new one is built, so memory holds kKeptOrders at most.
    if (kept_.size() == kKeptOrders) {
        const auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                             [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; });
        kept_.erase(oldest);
    }
    auto rows = std::make_shared<const RowSequence>(columns_.inOrder(columnsInOrder), format);
    kept_.push_back({order, uses_, rows});
    return rows;
}

} // namespace quorlen
