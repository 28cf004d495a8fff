#include "engine/sequence/column_orders.h"

#include <algorithm>
#include <stdexcept>

namespace quorlen {

std::uint64_t columnOrderCount(std::size_t columns)
{
    if (columns > 20)
        throw std::invalid_argument("too many columns to order");
    std::uint64_t count = 1;
    for (std::size_t k = 2; k <= columns; ++k)
        count *= k;
    return count;
}

// The index in the factorial number system: its digit for place i picks
// among the columns not yet placed, in ascending order.
ColumnOrder columnOrder(std::size_t columns, std::uint64_t index)
{
    if (index >= columnOrderCount(columns))
        throw std::out_of_range("no such column order");
    ColumnOrder left(columns);
    for (std::size_t i = 0; i < columns; ++i)
        left[i] = i;
    ColumnOrder order;
    for (std::size_t i = columns; i > 0; --i) {
        const std::uint64_t weight = columnOrderCount(i - 1);
        const auto pick = static_cast<std::ptrdiff_t>(index / weight);
        index %= weight;
        order.push_back(left[static_cast<std::size_t>(pick)]);
        left.erase(left.begin() + pick);
    }
    return order;
}

namespace {

std::vector<std::size_t> movingOf(std::size_t columns, std::uint32_t standing)
{
    std::vector<std::size_t> moving;
    for (std::size_t p = 0; p < columns; ++p) {
        if (p >= 32 || ((standing >> p) & 1U) == 0)
            moving.push_back(p);
    }
    return moving;
}

} // namespace

std::uint64_t columnOrderCount(std::size_t columns, std::uint32_t standing)
{
    return columnOrderCount(movingOf(columns, standing).size());
}

// The moving columns' order of that rank, in the moving columns' places.
ColumnOrder columnOrder(std::size_t columns, std::uint64_t index, std::uint32_t standing)
{
    const std::vector<std::size_t> moving = movingOf(columns, standing);
    const ColumnOrder moved = columnOrder(moving.size(), index);
    ColumnOrder order(columns);
    for (std::size_t p = 0; p < columns; ++p)
        order[p] = p;
    for (std::size_t i = 0; i < moving.size(); ++i)
        order[moving[i]] = moving[moved[i]];
    return order;
}

std::size_t positionIn(const ColumnOrder& order, std::size_t given)
{
    const auto at = std::find(order.begin(), order.end(), given);
    if (at == order.end())
        throw std::out_of_range("no such column in the order");
    return static_cast<std::size_t>(at - order.begin());
}

ColumnArrangement::ColumnArrangement(std::vector<PaddedLines> columns)
    : columns_(std::move(columns)), order_(columnOrder(columns_.size(), 0))
{
}

const std::vector<PaddedLines>& ColumnArrangement::inOrder(const ColumnOrder& order)
{
    if (order.size() != columns_.size())
        throw std::invalid_argument("an order of other columns");
    if (order != order_) {
        std::vector<PaddedLines> moved(columns_.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            moved[i] = std::move(columns_[positionIn(order_, order[i])]);
        columns_ = std::move(moved);
        order_ = order;
    }
    return columns_;
}

} // namespace quorlen
