#pragma once

#include "tables/read_stop.h"
#include "tables/zip_archive.h"

#include <cstddef>
#include <cstdint>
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
// phonetic guides left out. At most kMaxCount strings and kMaxText bytes,
// far beyond what a sheet of 16,384 columns by 1,048,576 rows uses in
// practice; they bound what a few compressed bytes can cost.
class SharedStrings {
public:
    static constexpr std::size_t kMaxCount = std::size_t{1} << 24;
    static constexpr std::size_t kMaxText = std::size_t{1} << 30;

    // False when the string would pass either limit (and it is not added).
    bool add(std::string_view text)
    {
        if (size() >= kMaxCount || text.size() > kMaxText - text_.size())
            return false;
        text_.append(text);
        starts_.push_back(static_cast<std::uint32_t>(text_.size()));
        return true;
    }
    std::size_t size() const { return starts_.size() - 1; }
    std::size_t textSize() const { return text_.size(); }
    std::string_view operator[](std::size_t i) const
    {
        return std::string_view(text_).substr(starts_[i], starts_[i + 1] - starts_[i]);
    }

private:
    std::string text_;
    std::vector<std::uint32_t> starts_{0}; // kMaxText fits
};

SharedStrings readSharedStrings(ZipArchive& archive, const std::string& part, const ReadStop& stop);

} // namespace quorlen
