#pragma once

#include "engine/core/padded_lines.h"
#include "engine/core/wide_count.h"
#include "engine/rows/row_format.h"
#include "engine/sequence/column_orders.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// Two lines of one list that the ad platforms take as one keyword: both take
// keywords without regard to letter case or runs of blanks, so the rows of
// the second repeat those of the first (TidyRules::platformUnique).
struct SameKeywordLines {
    std::int32_t first = 0;  // 0-based in the list
    std::int32_t repeat = 0; // a later line

    friend bool operator==(const SameKeywordLines&, const SameKeywordLines&) = default;
};

// What an ad-platform file makes of a list beyond its keywords' limits.
struct ListFindings {
    // Lines with no character but blanks: each gives keywords without a
    // part from this list (a brand list's empty line gives brandless ones).
    std::int32_t emptyLines = 0;
    // Every line that repeats an earlier non-empty one as the platforms see
    // it, in the list's order.
    std::vector<SameKeywordLines> repeats;
};

ListFindings listFindings(const PaddedLines& lines);

// How two such lines differ, for a note: "differ only in case", "differ
// only in blanks", "differ only in case and blanks", "are the same" or, for
// accents written in two ways, "differ only in how accents are written".
std::string howTheyDiffer(std::string_view first, std::string_view repeat);

// The rows of a run (the columns that take part, the format and orders it
// writes) whose keyword the rows of another line of the same list already
// hold, as the platforms see them: the run's rows less those of the same
// run without the repeating lines, so exact for every format and order
// without forming a row. Throws FormatError as makeRowSource does.
// allRows, when the caller has the run's row source, is its line count:
// given, the run's rows are not formed a second time to count them.
WideCount repeatedRows(const std::vector<PaddedLines>& columns, const RowFormat& format, ColumnOrders orders,
                       const std::optional<WideCount>& allRows = std::nullopt);

// The keywords (combinations, before match types) of such a run that take
// no part from column `column`: those its empty lines give. allRows as for
// repeatedRows.
WideCount keywordsWithoutPart(const std::vector<PaddedLines>& columns, const RowFormat& format, ColumnOrders orders,
                              std::size_t column,
                              const std::optional<WideCount>& allRows = std::nullopt);

} // namespace quorlen
