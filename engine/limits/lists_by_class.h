#pragma once

#include "engine/core/padded_lines.h"
#include "engine/limits/keyword_limits.h"
#include "engine/rows/line_classes.h"

#include <array>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace quorlen {

// Each list's empty lines and non-empty lines apart, for counting keywords
// by the set of their non-empty parts: the combinations whose non-empty
// parts are those of the lists in a set S are the combinations of the
// non-empty lines of S's lists and the empty lines of the others. A list
// of one kind of line is kept as it is, so lists without empty lines cost
// no copy. Not for use from several threads at once.
class ListsByClass {
public:
    explicit ListsByClass(std::vector<PaddedLines> lists);

    std::size_t size() const { return classes_.size(); }
    std::span<const LineClasses> classes() const { return classes_; }

    // One list's lines of one kind.
    struct Part {
        std::size_t list = 0;
        bool nonEmpty = false;
    };
    // The limits of the combinations of these parts, as columns in this
    // order; each part holds a line and names a list once.
    KeywordLimits limitsOf(std::span<const Part> parts, std::string_view separator);

private:
    std::vector<std::array<PaddedLines, 2>> lines_; // [list][nonEmpty]
    std::vector<LineClasses> classes_;
};

} // namespace quorlen
