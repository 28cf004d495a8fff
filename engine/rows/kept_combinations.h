#pragma once

#include "engine/core/mixed_radix.h"
#include "engine/core/wide_count.h"
#include "engine/rows/line_classes.h"
#include "engine/sequence/column_orders.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace quorlen {

// A set of an order's columns: bit p stands for the column at position p.
using ColumnSet = std::uint32_t;

// Which sets of non-empty columns an order writes, bit s for the set s. A
// combination whose non-empty parts stand in the same relative order in two
// orders is the same keyword in both (its empty parts add nothing), so it
// is written in the first of them only, in columnOrder's numbering: an
// order keeps the set s when no earlier order puts s's columns in the same
// relative order. Every set of the first order is kept, and the set of all
// columns in every order. Columns at the `standing` positions keep their
// place in every order written (columnOrder with standing) and give no
// part, so no set holds them.
std::uint32_t keptSets(const ColumnOrder& order, ColumnSet standing = 0);

// The combinations of lists in one order that the order keeps (keptSets),
// numbered as RowSequence numbers them, the first position slowest, with
// the skipped ones left out. Counts follow a combination's digits as
// CombinationColumns::bytesBefore does: for each position, the combinations
// sharing the digits before it with a smaller digit there and any after it,
// split by which of their parts are empty, from tables of the kept
// combinations after each position by the set of non-empty parts before it
// (2^k entries per position at most). Immutable, so safe to share between
// threads.
class KeptCombinations {
public:
    // Kept combinations summed: how many, their parts' weights
    // (LineClasses), and how many hold a non-empty part.
    struct Tally {
        WideCount combinations;
        WideCount weight;
        WideCount nonEmpty;
    };

    // The lists as given, each with at least one line, and the order; the
    // lists must outlive this.
    KeptCombinations(std::span<const LineClasses> lists, const ColumnOrder& order, ColumnSet standing = 0);

    std::size_t size() const { return size_; }
    // The list at a position of the order.
    const LineClasses& column(std::size_t position) const { return *columns_[position]; }
    bool keeps(ColumnSet set) const { return ((kept_ >> set) & 1) != 0; }
    // Whether no combination is skipped: true of the first order, and of
    // every order when no list holds an empty line.
    bool keepsAll() const { return keepsAll_; }

    const Tally& all() const { return after_.front().front(); }
    // The kept combinations before the combination with these digits.
    Tally before(const Digits& digits) const;
    // The kept combination with `rank` kept ones before it; rank below
    // all().combinations (std::out_of_range otherwise).
    Digits select(const WideCount& rank) const;

    // The set of a combination's non-empty parts.
    ColumnSet setOf(const Digits& digits) const;
    // A combination's number among all combinations of the order.
    WideCount indexOf(const Digits& digits) const;

private:
    std::array<const LineClasses*, kMaxColumns> columns_{};
    std::size_t size_ = 0;
    std::uint32_t kept_ = 0;
    bool keepsAll_ = false;
    // after_[j][s]: the kept combinations of the positions from j on, for
    // each set s of non-empty parts at positions before j (weights of the
    // positions from j on only).
    std::vector<std::vector<Tally>> after_;
};

} // namespace quorlen
