#pragma once

#include "engine/core/padded_lines.h"
#include "engine/core/wide_count.h"
#include "engine/rows/row_format.h"
#include "engine/sequence/column_orders.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// Where line `line` (0-based) of column `column` stood as the user gave it.
using GivenLine = std::function<std::int32_t(std::size_t column, std::int32_t line)>;

// The notes an ad-platform run gives about its lists (same_keyword_lines.h),
// one or two a list, the list named as names[column]:
// "brands.txt: 1 empty line: 15 keywords have no part from it" and
// "brands.txt: lines 4 and 9 differ only in case: the platforms take them as
// one keyword (and 2 more such lines); <repeatAdvice>". Lines are numbered
// from 1 as givenLine places them (as they stand, without it). Nothing for
// plain lines, nor for a format the columns cannot be written with (the run
// fails with its reason). allRows: the run's row count, when the caller has
// its row source (same_keyword_lines.h), so the notes form no second one.
std::vector<std::string> listFindingNotes(const std::vector<PaddedLines>& columns,
                                          const std::vector<std::string>& names, const RowFormat& format,
                                          ColumnOrders orders, std::string_view repeatAdvice,
                                          const GivenLine& givenLine = {},
                                          const std::optional<WideCount>& allRows = std::nullopt);

} // namespace quorlen
