#pragma once

#include "engine/core/line_source.h"
#include "engine/core/padded_lines.h"
#include "engine/core/wide_count.h"
#include "engine/rows/row_format.h"
#include "engine/rows/row_sequence.h"
#include "engine/sequence/column_orders.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorlen {

// The rows of the columns in every order, one after another: order b (in
// the lexicographic order of the columns' positions) is the whole row
// sequence of the columns in that order, with the same format and the
// campaign and ad group columns following their lists. Every order has the
// same rows and bytes, so row n is row n mod T of order n div T (T rows per
// order) and its offset is arithmetic. A file's head stands once, before
// row 0.
//
// Each order's RowSequence holds a copy of the lists, so only a few are
// kept, built when a row of theirs is asked for: the jobs of a run work on
// adjacent rows, hence on one order or two at a time. The lists themselves
// are kept once and moved into each order as it is built. Safe to use from
// several threads.
class OrderedRows final : public LineSource {
public:
    // The columns that take part, in the order given, each with at least one
    // line. Throws FormatError for a format that cannot be written with them.
    OrderedRows(std::vector<PaddedLines> columns, const RowFormat& format);

    WideCount lineCount() const override { return rowsPerOrder_ * WideCount(orderCount_); }
    WideCount bytesBefore(const WideCount& n) const override;
    char* form(const WideCount& first, std::uint64_t count, char* out) const override;

    std::uint64_t orderCount() const { return orderCount_; }
    const WideCount& rowsPerOrder() const { return rowsPerOrder_; }

private:
    // Orders kept built: the jobs work in one order, or two where they
    // cross from one to the next. An offset asked elsewhere (the end of the
    // range, the cut after a failed write) builds its order again.
    static constexpr std::size_t kKeptOrders = 2;

    struct Place {
        std::uint64_t order = 0;
        WideCount row; // within the order
    };
    Place placeOf(const WideCount& n) const;
    std::shared_ptr<const RowSequence> rowsIn(std::uint64_t order) const;
    std::shared_ptr<const RowSequence> build(std::uint64_t order) const; // under mutex_

    RowFormat format_; // without the header, the named columns as given
    std::string header_;
    std::uint64_t orderCount_ = 1;
    WideCount rowsPerOrder_;
    WideCount bytesPerOrder_;

    struct Kept {
        std::uint64_t order = 0;
        std::uint64_t lastUse = 0;
        std::shared_ptr<const RowSequence> rows;
    };
    mutable std::mutex mutex_;
    mutable ColumnArrangement columns_;
    mutable std::vector<Kept> kept_;
    mutable std::uint64_t uses_ = 0;
};

} // namespace quorlen
