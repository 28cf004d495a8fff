#pragma once

#include "engine/lists/tidy_rules.h"

#include <string>
#include <string_view>

namespace quorlen::cli {

// The note that tells what the tidy rules changed in a list, as
// "brands.txt: 3 duplicates dropped, 12 lines trimmed, 1 line lowered";
// empty when they changed nothing.
std::string tidyNote(std::string_view list, const TidyCounts& counts);

} // namespace quorlen::cli
