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
};

} // namespace quorlen
