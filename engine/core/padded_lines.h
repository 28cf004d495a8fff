#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// Readable bytes that follow every non-empty line view handed to the run.
inline constexpr std::size_t kLinePadding = 32;

// Lines stored end to end in one block, with kLinePadding spare bytes after
// the last, so that any line can be read in whole 32-byte blocks.
class PaddedLines {
public:
    void reserve(std::size_t lines, std::size_t bytes)
    {
        starts_.reserve(lines + 1);
        bytes_.reserve(bytes + kLinePadding);
    }

    void append(std::string_view line)
    {
        appendWith([line](std::string& out) { out.append(line); });
    }

    // Adds a line that write(out) appends to the string it is given, for
    // callers that produce the bytes in place.
    template <typename Write>
    void appendWith(Write&& write)
    {
        bytes_.resize(end());
        write(bytes_);
        starts_.push_back(bytes_.size());
        bytes_.append(kLinePadding, '\0');
    }

    std::int32_t count() const { return static_cast<std::int32_t>(starts_.size() - 1); }

    // An index outside the lines reads as an empty line.
    std::string_view line(std::int32_t i) const
    {
        if (i < 0 || i >= count())
            return {};
        const auto k = static_cast<std::size_t>(i);
        return std::string_view(bytes_.data() + starts_[k], starts_[k + 1] - starts_[k]);
    }

private:
    std::size_t end() const { return starts_.back(); }

    std::string bytes_;
    std::vector<std::size_t> starts_{0};
};

} // namespace quorlen
