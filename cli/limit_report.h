#pragma once

#include "engine/limits/ad_group_sizes.h"
#include "engine/limits/keyword_limits.h"

#include <optional>
#include <string>

namespace quorlen::cli {

// What --check prints: the rows of the selection, how many of them break
// each platform limit, and how many break any (rowsBreakingAnyLimit); then,
// when the rows belong to ad groups, how many ad groups they fill, how many
// of those get more keywords than an ad group holds, the keywords of the
// fullest and those past what their ad groups take. One figure a line, for
// people and scripts.
std::string limitReport(const LimitCounts& rows, const std::optional<AdGroupSizes>& adGroups);

// For the ad-platform files, the line that follows: of every row the options
// make (as for the ad groups, since the platform sees every file of a run),
// those that repeat another's keyword once letter case and blanks are
// ignored (repeatedRows). Nothing for plain lines.
std::string repeatedReport(const std::optional<WideCount>& repeated);

} // namespace quorlen::cli
