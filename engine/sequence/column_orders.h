#pragma once

#include "engine/core/padded_lines.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorlen {

// Whether a run writes its columns in the order given or in every order.
enum class ColumnOrders { Given, All };

// An order of k columns: order[i] is the position, among the columns
// given, of the column that stands i-th.
using ColumnOrder = std::vector<std::size_t>;

// k! orders of k columns (one for k = 0 or 1); k up to 20.
std::uint64_t columnOrderCount(std::size_t columns);

// The order of rank `index` among all orders of k columns in lexicographic
// order (0 1 2, 0 2 1, 1 0 2, ...); index below columnOrderCount(k).
ColumnOrder columnOrder(std::size_t columns, std::uint64_t index);

// The orders in which the columns at the positions of `standing` (bit p for
// position p) keep their place and the others move: as many as orders of
// the others, numbered as those are.
std::uint64_t columnOrderCount(std::size_t columns, std::uint32_t standing);
ColumnOrder columnOrder(std::size_t columns, std::uint64_t index, std::uint32_t standing);

// Where column `given` stands in an order.
std::size_t positionIn(const ColumnOrder& order, std::size_t given);

// The columns of a run, moved around in place into any order, so that what
// is built for another order costs no copy of the lists.
class ColumnArrangement {
public:
    explicit ColumnArrangement(std::vector<PaddedLines> columns);

    std::size_t size() const { return columns_.size(); }
    // The columns in that order; valid until the next call.
    const std::vector<PaddedLines>& inOrder(const ColumnOrder& order);

private:
    std::vector<PaddedLines> columns_;
    ColumnOrder order_; // how columns_ stand now
};

} // namespace quorlen
