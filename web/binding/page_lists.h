#pragma once

#include "engine/core/padded_lines.h"
#include "engine/lists/keyword_slot.h"
#include "engine/lists/tidy_rules.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen::web {

// The page's five keyword columns: each column's lines, read from its text
// the way every list comes in, and its Use box.
class PageLists {
public:
    // Replaces column k's lines with those of `bytes` (typed text or a
    // file's bytes); returns the notes on reading them, without a name.
    // Throws EngineError for text that cannot be read.
    std::vector<std::string> setText(std::size_t column, std::string_view bytes);
    // Replaces column k's lines with `lines` as they stand (a table's column).
    void setLines(std::size_t column, PaddedLines lines);
    void setUsed(std::size_t column, bool used);
    // Applies one of the tidy rules to column k's lines and returns what it
    // changed.
    TidyCounts tidy(std::size_t column, const TidyRules& rules);

    bool used(std::size_t column) const { return used_.at(column); }
    std::int32_t lineCount(std::size_t column) const { return lines_.at(column).count(); }
    const PaddedLines& lines(std::size_t column) const { return lines_.at(column); }

    // What each column adds to the product: its lines when used, else 1.
    SlotCounts effectiveCounts() const;

    // The columns that take part in a run, in order: used and holding a line.
    std::vector<std::size_t> taking() const;

private:
    std::array<PaddedLines, kMaxColumns> lines_;
    std::array<bool, kMaxColumns> used_{};
};

} // namespace quorlen::web
