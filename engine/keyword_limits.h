#pragma once

#include "padded_lines.h"
#include "wide_count.h"

#include <string_view>
#include <vector>

namespace quorlen {

struct LimitCounts {
    WideCount keywords, over80Chars, over10Words, overGoogle, over100Chars;
};

LimitCounts countLimitBreaks(const std::vector<PaddedLines>& columns, std::string_view separator);

} // namespace quorlen
