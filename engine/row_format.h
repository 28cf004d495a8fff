#pragma once

#include "line_format.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorlen {

enum class MatchType { Broad, Phrase, Exact };
enum class FileFormat { Lines, GoogleAds, MicrosoftAds };

struct RowFormat {
    FileFormat file = FileFormat::Lines;
    std::vector<MatchType> matches;            // empty: bare lines (Lines only); files default to {Broad}
    bool negative = false;
    std::string campaign;                      // required for the two files
    std::string adGroup;                       // one ad group name for every row, or
    std::optional<std::size_t> adGroupColumn;  // the keyword of this column (0-based among the columns given)
    bool header = true;
    LineFormat line;
};

class FormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

} // namespace quorlen
