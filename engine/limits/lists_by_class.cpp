#include "engine/limits/lists_by_class.h"

namespace quorlen {

ListsByClass::ListsByClass(std::vector<PaddedLines> lists)
{
    for (PaddedLines& lines : lists) {
        const LineClasses& classes = classes_.emplace_back(lines);
        std::array<PaddedLines, 2>& split = lines_.emplace_back();
        if (classes.empties() == 0 || classes.nonEmpties() == 0) {
            split[classes.empties() == 0 ? 1 : 0] = std::move(lines);
            continue;
        }
        for (std::int32_t i = 0; i < lines.count(); ++i)
            split[lines.line(i).empty() ? 0 : 1].append(lines.line(i));
        lines = PaddedLines(); // the copy replaces it
    }
}

KeywordLimits ListsByClass::limitsOf(std::span<const Part> parts, std::string_view separator)
{
    // The parts' lines are lent to the count and given back whatever it does.
    struct Lent {
        ListsByClass& lists;
        std::span<const Part> parts;
        std::vector<PaddedLines> columns;

        ~Lent()
        {
            for (std::size_t i = 0; i < columns.size(); ++i)
                lists.lines_[parts[i].list][parts[i].nonEmpty ? 1 : 0] = std::move(columns[i]);
        }
    } lent{*this, parts, {}};
    lent.columns.reserve(parts.size());
    for (const Part& part : parts)
        lent.columns.push_back(std::move(lines_[part.list][part.nonEmpty ? 1 : 0]));
    return KeywordLimits(lent.columns, separator);
}

} // namespace quorlen
