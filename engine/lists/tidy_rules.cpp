#include "engine/lists/tidy_rules.h"

#include "engine/lists/kept_forms.h"
#include "engine/lists/tidy_lower.h"
#include "engine/lists/tidy_notation.h"
#include "engine/lists/tidy_trim.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace quorlen {

std::ostream& operator<<(std::ostream& out, const TidyCounts& counts)
{
    return out << "{trimmed " << counts.trimmed << ", lowered " << counts.lowered << ", dropped "
               << counts.dropped << ", unmarked " << counts.unmarked << "}";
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
    const bool unique = rules.unique || rules.platformUnique;
    KeptForms<> kept(result.lines, unique ? static_cast<std::size_t>(count) : 0);
    std::vector<std::int32_t> givenOfKept; // where each kept line stood, while dropping
    std::string unmarked;
    std::string trimmed;
    std::string lowered;
    std::string keyTrimmed;
    std::string keyLowered;
    for (std::int32_t i = 0; i < count; ++i) {
        std::string_view line = lines.line(i);
        const auto apply = [&line](bool rule, std::string& out, auto append) {
            out.clear();
            if (!rule || !append(out, line))
                return false;
            line = out;
            return true;
        };
        counts.unmarked += apply(rules.notation, unmarked, appendWithoutNotation) ? 1u : 0u;
        counts.trimmed += apply(rules.trim, trimmed, appendTrimmed) ? 1u : 0u;
        counts.lowered += apply(rules.lower, lowered, appendLowered) ? 1u : 0u;
        if (unique) {
            std::string_view key = line;
            if (rules.platformUnique) {
                keyTrimmed.clear();
                keyLowered.clear();
                if (appendTrimmed(keyTrimmed, key))
                    key = keyTrimmed;
                if (appendLowered(keyLowered, key))
                    key = keyLowered;
            }
            if (const auto repeated = kept.add(line, key, result.lines.count())) {
                ++counts.dropped;
                result.dropped.push_back(i);
                result.repeats.push_back(givenOfKept[static_cast<std::size_t>(*repeated)]);
                continue;
            }
            givenOfKept.push_back(i);
        }
        result.lines.append(line);
    }
    return result;
}

} // namespace quorlen
