#include "engine/rows/line_classes.h"

namespace quorlen {

LineClasses::LineClasses(const PaddedLines& lines, const Weight& weightOf)
{
    const auto count = static_cast<std::size_t>(lines.count());
    emptiesBefore_.reserve(count + 1);
    emptiesBefore_.push_back(0);
    if (weightOf) {
        weightBefore_.reserve(count + 1);
        weightBefore_.push_back(0);
    }
    for (std::int32_t i = 0; i < lines.count(); ++i) {
        const std::string_view line = lines.line(i);
        emptiesBefore_.push_back(emptiesBefore_.back() + (line.empty() ? 1 : 0));
        if (weightOf)
            weightBefore_.push_back(weightBefore_.back() + (line.empty() ? 0 : weightOf(line)));
    }
}

} // namespace quorlen
