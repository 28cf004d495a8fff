#pragma once

#include <string>

namespace quorlen {

// How the parts of a combination become a line: the separator stands only
// between two non-empty parts; prefix and suffix stand around every line.
struct LineFormat {
    std::string separator = " ";
    std::string prefix;
    std::string suffix;
    std::string lineEnd = "\r\n";

    friend bool operator==(const LineFormat&, const LineFormat&) = default;
};

// The joining rule, in one place: a part is preceded by the separator only
// when it is non-empty and some part before it is non-empty too.
[[gnu::always_inline]] constexpr bool separatorBefore(bool emptyBefore, bool emptyPart)
{
    return !emptyBefore && !emptyPart;
}

} // namespace quorlen
