#pragma once

#include "engine/rows/row_format.h"
#include "options.h"

#include <cstddef>
#include <optional>

namespace quorlen::cli {

// The row options named on the command line, an empty value included,
// where the value alone cannot tell.
struct RowOptionsGiven {
    bool campaign = false;
    bool adGroup = false;
    bool bid = false;
    bool finalUrl = false;
};

// The rows' format as the options give it, with the lists that name
// campaigns and ad groups at these columns (their places among the lists
// that take part, known once the lists are read).
RowFormat rowFormatOf(const Options& options, std::optional<std::size_t> campaignColumn,
                      std::optional<std::size_t> adGroupColumn);

// Throws UsageError for rows that the options alone show cannot be
// written; the rest (a list that names ad groups with an empty line, say)
// is found when the lists are read.
void checkRows(const Options& options, const RowOptionsGiven& given);

} // namespace quorlen::cli
