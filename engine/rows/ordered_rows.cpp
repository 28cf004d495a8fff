#include "engine/rows/ordered_rows.h"

#include "engine/core/memory_size.h"
#include "engine/rows/file_head.h"
#include "engine/rows/kept_rows.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quorlen {

OrderedRows::OrderedRows(std::vector<PaddedLines> columns, const RowFormat& format)
    : format_(format), standing_(namingOnlyPositions(format)), weights_(rowWeights(columns, format)),
      columns_(std::move(columns))
{
    format_.header = false;
    {
        const std::lock_guard lock(mutex_);
        keptOf(0); // a format the columns cannot take throws here
        // The head names the campaigns and ad groups in the order given.
        header_ = fileHead(columns_.inOrder(columnOrder(columns_.size(), 0, standing_)), format);
    }
    const std::uint64_t count = columnOrderCount(columns_.size(), standing_);
    orders_.reserve(heldSize(count));
    rowStarts_.assign(1, WideCount());
    byteStarts_.assign(1, WideCount());
    for (std::uint64_t order = 0; order < count; ++order) {
        const KeptCombinations& kept =
            orders_.emplace_back(weights_.lists, columnOrder(columns_.size(), order, standing_), standing_);
        rowStarts_.push_back(rowStarts_.back() + WideCount(weights_.types) * kept.all().combinations);
        byteStarts_.push_back(byteStarts_.back() + weights_.bytesOf(kept.all()));
    }
}

// The order that holds row n (the last with rows before it when n is the
// end): orders that write nothing hold no row.
OrderedRows::Place OrderedRows::placeOf(const WideCount& n) const
{
    const auto after = std::upper_bound(rowStarts_.begin(), rowStarts_.end(), n);
    const auto order = static_cast<std::uint64_t>(after - rowStarts_.begin() - 1);
    return {order, n - rowStarts_[heldSize(order)]};
}

WideCount OrderedRows::bytesBefore(const WideCount& n) const
{
    if (n > lineCount())
        throw std::out_of_range("row beyond the sequence");
    if (n.isZero())
        return {};
    const Place p = placeOf(n);
    WideCount bytes = WideCount(header_.size()) + byteStarts_[heldSize(p.order)];
    if (!p.row.isZero())
        bytes += bytesWithin(p.order, p.row);
    return bytes;
}

WideCount OrderedRows::bytesWithin(std::uint64_t order, const WideCount& row) const
{
    const KeptCombinations& kept = orders_[heldSize(order)];
    if (kept.keepsAll())
        return sequenceOf(order)->bytesBefore(row);
    // The kept combinations before the row's own, then its own rows before it.
    const WideCount::Division split = row.divMod(weights_.types);
    const Digits digits = kept.select(split.quotient);
    WideCount bytes = weights_.bytesOf(kept.before(digits));
    if (split.remainder > 0)
        bytes += sequenceOf(order)->bytesOf({kept.indexOf(digits) * WideCount(weights_.types), WideCount(split.remainder)});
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
        const WideCount left = rowsOfOrder(p.order) - p.row;
        const std::uint64_t take = left < WideCount(count) ? left.low64() : count;
        if (take > 0) {
            const std::shared_ptr<const RowSequence> all = sequenceOf(p.order);
            std::shared_ptr<const RowSequence> nonEmptyLast;
            const KeptRowSequences rows{all.get(), [&]() -> const LineSource& {
                                            if (!nonEmptyLast)
                                                nonEmptyLast = nonEmptyLastOf(p.order);
                                            return *nonEmptyLast;
                                        }};
            out = formKeptRows(rows, orders_[heldSize(p.order)], weights_.types, p.row, take, out);
        }
        count -= take;
        ++p.order;
        p.row = WideCount();
    }
    return out;
}

std::shared_ptr<const RowSequence> OrderedRows::sequenceOf(std::uint64_t order) const
{
    const std::lock_guard lock(mutex_);
    return keptOf(order).rows;
}

std::shared_ptr<const RowSequence> OrderedRows::nonEmptyLastOf(std::uint64_t order) const
{
    const std::lock_guard lock(mutex_);
    Kept& kept = keptOf(order);
    if (!kept.nonEmptyLast) {
        const ColumnOrder columnsInOrder = columnOrder(columns_.size(), order, standing_);
        const std::vector<PaddedLines>& arranged = columns_.inOrder(columnsInOrder);
        std::vector<PaddedLines> columns(arranged.begin(), arranged.end() - 1);
        PaddedLines& last = columns.emplace_back();
        for (std::int32_t i = 0; i < arranged.back().count(); ++i) {
            if (!arranged.back().line(i).empty())
                last.append(arranged.back().line(i));
        }
        kept.nonEmptyLast = std::make_shared<const RowSequence>(columns, formatOf(columnsInOrder));
    }
    return kept.nonEmptyLast;
}

RowFormat OrderedRows::formatOf(const ColumnOrder& order) const
{
    RowFormat format = format_;
    if (format.adGroupColumn && *format.adGroupColumn < order.size())
        format.adGroupColumn = positionIn(order, *format.adGroupColumn);
    if (format.campaignColumn && *format.campaignColumn < order.size())
        format.campaignColumn = positionIn(order, *format.campaignColumn);
    return format;
}

// An order's sequences, built under the lock when missing: the lists are
// moved into this order, and builds are rare (a run crosses an order once
// per order), so one at a time is no loss.
OrderedRows::Kept& OrderedRows::keptOf(std::uint64_t order) const
{
    ++uses_;
    for (Kept& k : kept_) {
        if (k.order == order) {
            k.lastUse = uses_;
            return k;
        }
    }
    // Dropped before the new one is built, so memory holds kKeptOrders at most.
    if (kept_.size() == kKeptOrders) {
        const auto oldest = std::min_element(kept_.begin(), kept_.end(),
                                             [](const Kept& a, const Kept& b) { return a.lastUse < b.lastUse; });
        kept_.erase(oldest);
    }
    const ColumnOrder columnsInOrder = columnOrder(columns_.size(), order, standing_);
    auto rows = std::make_shared<const RowSequence>(columns_.inOrder(columnsInOrder), formatOf(columnsInOrder));
    return kept_.emplace_back(Kept{order, uses_, std::move(rows), nullptr});
}

} // namespace quorlen
