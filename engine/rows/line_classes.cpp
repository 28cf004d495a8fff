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

LineClasses LineClasses::emptyParts(const PaddedLines& lines, const Weight& weightOf)
{
    LineClasses classes;
    const auto count = static_cast<std::size_t>(lines.count());
    classes.emptiesBefore_.reserve(count + 1);
    classes.emptyWeightBefore_.reserve(count + 1);
    classes.emptiesBefore_.push_back(0);
    classes.emptyWeightBefore_.push_back(0);
    for (std::int32_t i = 0; i < lines.count(); ++i) {
        classes.emptiesBefore_.push_back(classes.emptiesBefore_.back() + 1);
        classes.emptyWeightBefore_.push_back(classes.emptyWeightBefore_.back() + weightOf(lines.line(i)));
    }
    return classes;
}

} // namespace quorlen
