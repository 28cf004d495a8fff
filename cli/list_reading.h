#pragma once

#include "engine/core/padded_lines.h"
#include "environment.h"
#include "options.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorlen::cli {

// The columns of a run: the LISTs that hold a line, in the order given.
struct ListColumns {
    std::vector<PaddedLines> columns;
    std::vector<std::string> names;            // each column's LIST as given
    std::optional<std::size_t> campaignColumn; // --campaign-column's list among `columns`
    std::optional<std::size_t> adGroupColumn;  // --ad-group-column's list among `columns`
    std::vector<std::vector<std::int32_t>> dropped; // each column's lines that tidying dropped

    // Where line `line` of column `column` stood in its LIST as given.
    std::int32_t givenLine(std::size_t column, std::int32_t line) const;
};

// Reads and tidies every LIST of the options, telling on standard error
// (unless quiet) what tidying changed and which lists hold no line. A list
// that cannot be read, or cannot name the campaigns or ad groups, is a
// Failure; a stop signal while one waits (a terminal, a pipe) throws
// StoppedEarly.
ListColumns readLists(const Options& options, const Environment& env);

} // namespace quorlen::cli
