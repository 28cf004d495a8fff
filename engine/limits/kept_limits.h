#pragma once

#include "engine/core/line_source.h"
#include "engine/core/padded_lines.h"
#include "engine/limits/keyword_limits.h"
#include "engine/limits/lists_by_class.h"
#include "engine/rows/kept_combinations.h"
#include "engine/sequence/column_orders.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// Counts the limit breaks of the keywords each column order keeps (see
// KeptCombinations), exactly and without forming them. A kept combination's
// keyword is the non-empty lines of a set S of lists, joined in the order's
// relative order of S; the empty lines of the other lists only repeat it.
// So each set and relative order is one KeywordLimits over the non-empty
// lines of S's lists alone, read once for all the orders that need it: an
// order's whole count is a sum over its kept sets, and a count up to a
// combination walks its digits as KeywordLimits does, each step a stretch
// of S's combinations. A separator that starts and ends with a blank (the
// default space) makes a keyword's characters and words the same in any
// order of its parts, and then one count per set serves every order. Not
// for use from several threads at once.
class KeptLimits {
public:
    // The lists as given, each with at least one line; those at the
    // `standing` positions give empty parts and keep their place in every
    // order (columnOrder with standing).
    KeptLimits(std::vector<PaddedLines> lists, std::string_view separator, ColumnSet standing = 0);

    std::span<const LineClasses> classes() const { return lists_.classes(); }

    // Every keyword the order keeps, once.
    LimitCounts whole(const ColumnOrder& order);
    // Rows [first, first + count) of the order's kept rows, `types` rows
    // per kept combination; `kept` is built over classes() in that order.
    LimitCounts rows(const ColumnOrder& order, const KeptCombinations& kept, std::uint64_t types,
                     const LineRange& rows);

private:
    // The lists of a set, in the order they stand.
    using Members = std::vector<std::size_t>;
    // Whether some combination has exactly these non-empty parts.
    bool occurs(const ColumnOrder& order, ColumnSet set) const;
    Members membersOf(const ColumnOrder& order, ColumnSet set) const;
    KeywordLimits limitsOf(const Members& members);

    ListsByClass lists_;
    std::string separator_;
    ColumnSet standing_ = 0;
    bool anyOrderAlike_ = false;
    std::map<Members, LimitCounts> totals_; // by members, sorted when anyOrderAlike_
};

} // namespace quorlen
