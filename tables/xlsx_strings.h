#pragma once

#include "tables/zip_archive.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// Text as .xlsx stores it, with the _xHHHH_ escapes that spreadsheet programs
// write for characters XML cannot hold (_x000D_ for CR, _x005F_ for '_')
// turned back into those characters. Returns text itself when it holds none,
// otherwise the decoded copy in scratch.
std::string_view decodeXlsxText(std::string_view text, std::string& scratch);

// The workbook's shared strings, stored end to end: rich-text runs joined,
// phonetic guides left out.
class SharedStrings {
public:
    void add(std::string_view text)
    {
        text_.append(text);
        starts_.push_back(text_.size());
    }
    std::size_t size() const { return starts_.size() - 1; }
    std::string_view operator[](std::size_t i) const
    {
        return std::string_view(text_).substr(starts_[i], starts_[i + 1] - starts_[i]);
    }

private:
    std::string text_;
    std::vector<std::size_t> starts_{0};
};

SharedStrings readSharedStrings(ZipArchive& archive, const std::string& part);

} // namespace quorlen
