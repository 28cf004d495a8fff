#pragma once

// The limit figures of one keyword, counted plainly: characters are bytes
// (the test lists are ASCII), words are runs of anything but space and tab,
// and Google's refused characters are spelled out once more.

#include "engine/limits/keyword_limits.h"

#include <string_view>

namespace quorlen::testing_support {

inline LimitCounts plainLimitCounts(std::string_view keyword)
{
    int words = 0;
    bool inWord = false;
    for (const char c : keyword) {
        const bool blank = c == ' ' || c == '\t';
        words += !blank && !inWord ? 1 : 0;
        inWord = !blank;
    }
    const bool chars80 = keyword.size() > 80;
    const bool words10 = words > 10;
    const bool refused = keyword.find_first_of(",!@%^*()={};~`<>?\\|") != std::string_view::npos;
    const auto one = [](bool counted) { return WideCount(counted ? 1u : 0u); };
    LimitCounts c;
    c.keywords = WideCount(1);
    c.over80Chars = one(chars80);
    c.over10Words = one(words10);
    c.overGoogle = one(chars80 || words10);
    c.over100Chars = one(keyword.size() > 100);
    c.refusedByGoogle = one(refused);
    c.breakingAny = one(chars80 || words10 || refused);
    return c;
}

} // namespace quorlen::testing_support
