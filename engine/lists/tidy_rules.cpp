#include "engine/lists/tidy_rules.h"

#include "engine/lists/kept_forms.h"
#include "engine/lists/tidy_lower.h"
#include "engine/lists/tidy_trim.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorlen {

std::ostream& operator<<(std::ostream& out, const TidyCounts& counts)
{
    return out << "{trimmed " << counts.trimmed << ", lowered " << counts.lowered << ", dropped "
               << counts.dropped << "}";
}

std::int32_t lineBeforeTidy(std::span<const std::int32_t> dropped, std::int32_t kept)
{
    std::int32_t given = kept;
    for (const std::int32_t d : dropped) {
        if (d > given)
            break;
        ++given;
    }
    return given;
}

TidiedLines tidyLines(const PaddedLines& lines, const TidyRules& rules)
{
    const std::int32_t count = lines.count();
    std::size_t bytes = 0;
    for (std::int32_t i = 0; i < count; ++i)
        bytes += lines.line(i).size();

    TidiedLines result;
    result.lines.reserve(static_cast<std::size_t>(count), bytes);
    TidyCounts& counts = result.counts;
    KeptForms<> kept(result.lines, rules.unique ? static_cast<std::size_t>(count) : 0);
    std::string trimmed;
    std::string lowered;
    for (std::int32_t i = 0; i < count; ++i) {
        std::string_view line = lines.line(i);
        if (rules.trim) {
            trimmed.clear();
            if (appendTrimmed(trimmed, line)) {
                ++counts.trimmed;
                line = trimmed;
            }
        }
        if (rules.lower) {
            lowered.clear();
            if (appendLowered(lowered, line)) {
                ++counts.lowered;
                line = lowered;
            }
        }
        if (rules.unique && !kept.add(line, result.lines.count())) {
            ++counts.dropped;
            result.dropped.push_back(i);
            continue;
        }
        result.lines.append(line);
    }
    return result;
}

} // namespace quorlen
