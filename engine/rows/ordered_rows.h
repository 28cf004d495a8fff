#pragma once

#include "engine/core/line_source.h"
#include "engine/core/memory_size.h"
#include "engine/core/padded_lines.h"
#include "engine/core/wide_count.h"
#include "engine/rows/kept_combinations.h"
#include "engine/rows/row_format.h"
#include "engine/rows/row_sequence.h"
#include "engine/rows/row_weights.h"
#include "engine/sequence/column_orders.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace quorlen {

// The rows of the columns in every order, one after another: order b (in
// the lexicographic order of the columns' positions) is the row sequence of
// the columns in that order, with the same format and the campaign and ad
// group columns following their lists, less the combinations an earlier
// order wrote already (keptSets): a combination whose non-empty parts an
// earlier order put in the same relative order is the same keyword in the
// same campaign and ad group, so each keyword is written once per match
// type, in the first order that forms it. Without empty lines nothing is
// skipped. Columns that only name keep their place in every order, and
// the others move around them. Each order's rows and bytes are arithmetic (KeptCombinations,
// RowWeights), so the offset of any row is too. A file's head (fileHead)
// stands once, before row 0.
//
// Each order's RowSequence holds a copy of the lists, so only a few are
// kept, built when a row of theirs is asked for: the jobs of a run work on
// adjacent rows, hence on one order or two at a time. The lists themselves
// are kept once and moved into each order as it is built. An order that
// keeps only the non-empty lines of a last list holding both kinds in some
// stretches also builds their sequence (KeptRowSequences), so such a
// stretch is one call, not one per line. Safe to use from several threads.
class OrderedRows final : public LineSource {
public:
    // The columns that take part, in the order given, each with at least one
    // line. Throws FormatError for a format that cannot be written with them.
    OrderedRows(std::vector<PaddedLines> columns, const RowFormat& format);

    WideCount lineCount() const override { return rowStarts_.back(); }
    WideCount bytesBefore(const WideCount& n) const override;
    char* form(const WideCount& first, std::uint64_t count, char* out) const override;

    std::uint64_t orderCount() const { return orders_.size(); }
    // The rows order `order` writes (none when an earlier one wrote them all).
    WideCount rowsOfOrder(std::uint64_t order) const
    {
        return rowStarts_.at(heldSize(order + 1)) - rowStarts_[heldSize(order)];
    }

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
    // The bytes of an order's rows before its row `row`, below its rows.
    WideCount bytesWithin(std::uint64_t order, const WideCount& row) const;
    struct Kept;
    std::shared_ptr<const RowSequence> sequenceOf(std::uint64_t order) const;
    std::shared_ptr<const RowSequence> nonEmptyLastOf(std::uint64_t order) const;
    Kept& keptOf(std::uint64_t order) const; // under mutex_
    RowFormat formatOf(const ColumnOrder& order) const;

    RowFormat format_; // without the header, the named columns as given
    std::uint32_t standing_ = 0; // the columns that only name, in their place in every order
    std::string header_;
    RowWeights weights_;
    std::vector<KeptCombinations> orders_;  // they point into weights_.lists
    std::vector<WideCount> rowStarts_;      // each order's first row, then the end
    std::vector<WideCount> byteStarts_;     // the same in bytes, the header apart

    struct Kept {
        std::uint64_t order = 0;
        std::uint64_t lastUse = 0;
        std::shared_ptr<const RowSequence> rows;
        std::shared_ptr<const RowSequence> nonEmptyLast; // built when asked for
    };
    mutable std::mutex mutex_;
    mutable ColumnArrangement columns_;
    mutable std::vector<Kept> kept_;
    mutable std::uint64_t uses_ = 0;
};

} // namespace quorlen
