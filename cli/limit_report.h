#pragma once

#include "engine/limits/keyword_limits.h"

#include <string>

namespace quorlen::cli {

// What --check prints: the rows of the selection, then how many of them
// break each platform limit, one figure a line, for people and scripts.
std::string limitReport(const LimitCounts& rows);

} // namespace quorlen::cli
