#include "page_lists.h"

#include "engine/lists/keyword_lines.h"

namespace quorlen::web {

std::vector<std::string> PageLists::setText(std::size_t column, std::string_view bytes)
{
    KeywordList list = keywordList(bytes);
    lines_.at(column) = std::move(list.lines);
    return list.reading.notes();
}

void PageLists::setLines(std::size_t column, PaddedLines lines)
{
    lines_.at(column) = std::move(lines);
}

void PageLists::setUsed(std::size_t column, bool used)
{
    used_.at(column) = used;
}

TidyCounts PageLists::tidy(std::size_t column, const TidyRules& rules)
{
    TidiedLines tidied = tidyLines(lines_.at(column), rules);
    lines_.at(column) = std::move(tidied.lines);
    return tidied.counts;
}

SlotCounts PageLists::effectiveCounts() const
{
    SlotCounts counts{};
    for (std::size_t k = 0; k < counts.size(); ++k)
        counts[k] = used_[k] ? lines_[k].count() : 1;
    return counts;
}

std::vector<std::size_t> PageLists::taking() const
{
    std::vector<std::size_t> columns;
    for (std::size_t k = 0; k < kMaxColumns; ++k)
        if (used_[k] && lines_[k].count() > 0)
            columns.push_back(k);
    return columns;
}

} // namespace quorlen::web
