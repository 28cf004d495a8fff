#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen::cli {

// --encoding as given: an encoding (any name iconv knows) for every LIST
// read as text, or for the LIST at a position ("2:WINDOWS-1251"), as
// --column takes its LISTs. Stated, it replaces what the reading would
// otherwise do with the bytes: a table's detection, a plain list's keeping
// them as they are.
struct EncodingOptions {
    std::optional<std::string> every;
    std::map<std::size_t, std::string> byList; // by 1-based LIST position

    // A later value replaces an earlier one for the same LISTs. Throws
    // UsageError for an empty name or one that iconv does not know.
    void add(std::string_view value);

    // Each LIST's stated encoding, the positioned ones over the one for
    // every LIST; workbooks never take one (their XML says its own). Throws
    // UsageError when a position names a LIST that is not given or is a
    // workbook, or when every LIST is a workbook.
    std::vector<std::optional<std::string>> resolve(const std::vector<std::string>& lists) const;
};

} // namespace quorlen::cli
