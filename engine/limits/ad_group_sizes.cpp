#include "engine/limits/ad_group_sizes.h"

#include "engine/limits/keyword_limits.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string_view>
#include <unordered_map>

namespace quorlen {

namespace {

// The names of a column by how many of its lines hold each: repeats -> how
// many names repeat that often. A name given once is one name on one line.
struct Names {
    std::uint64_t lines = 1;
    std::map<std::uint64_t, std::uint64_t> byRepeats{{1, 1}};
    std::string_view fullest; // the first line of those repeated most
};

Names namesIn(const std::vector<PaddedLines>& columns, const std::optional<std::size_t>& column,
              std::string_view given)
{
    if (!column)
        return {.fullest = given};
    if (*column >= columns.size())
        throw FormatError("there is no column " + std::to_string(*column + 1) + " to name them");
    const PaddedLines& lines = columns[*column];
    std::unordered_map<std::string_view, std::uint64_t> repeats;
    for (std::int32_t i = 0; i < lines.count(); ++i)
        ++repeats[lines.line(i)];
    Names names;
    names.lines = static_cast<std::uint64_t>(lines.count());
    names.byRepeats.clear();
    for (const auto& [name, times] : repeats)
        ++names.byRepeats[times];
    const std::uint64_t most = names.byRepeats.rbegin()->first;
    for (std::int32_t i = 0; names.fullest.empty() && i < lines.count(); ++i)
        if (repeats[lines.line(i)] == most)
            names.fullest = lines.line(i);
    return names;
}

} // namespace

std::ostream& operator<<(std::ostream& out, const AdGroupSizes& sizes)
{
    return out << "{ad groups " << sizes.adGroups.toString() << ", over the limit " << sizes.overLimit.toString()
               << ", largest " << sizes.largest.toString() << ", past the limit " << sizes.pastLimit.toString()
               << ", fullest \"" << sizes.fullestCampaign << "\" / \"" << sizes.fullestAdGroup << "\"}";
}

bool fillsAdGroups(const RowFormat& format)
{
    return format.file != FileFormat::Lines && (!format.adGroup.empty() || format.adGroupColumn);
}

std::optional<AdGroupSizes> adGroupSizes(const std::vector<PaddedLines>& columns, const RowFormat& format,
                                         const WideCount& rows)
{
    if (!fillsAdGroups(format))
        return std::nullopt;
    // One column naming both pairs each line with itself.
    const bool oneColumn = format.campaignColumn && format.campaignColumn == format.adGroupColumn;
    const Names groups = namesIn(columns, format.adGroupColumn, format.adGroup);
    const Names campaigns = oneColumn ? Names{.fullest = groups.fullest}
                                      : namesIn(columns, format.campaignColumn, format.campaign);
    // The rows of one line of each naming column together.
    const WideCount perLine = rows.divMod(campaigns.lines * groups.lines).quotient;
    const WideCount limit(static_cast<std::uint64_t>(kKeywordsPerAdGroup));

    AdGroupSizes sizes;
    sizes.largest = perLine * WideCount(campaigns.byRepeats.rbegin()->first) * WideCount(groups.byRepeats.rbegin()->first);
    // Names by repeats, fewest first, and how many repeat at least that often.
    std::vector<std::pair<std::uint64_t, WideCount>> groupsFrom;
    WideCount atLeast;
    for (auto g = groups.byRepeats.rbegin(); g != groups.byRepeats.rend(); ++g) {
        atLeast += WideCount(g->second);
        groupsFrom.emplace_back(g->first, atLeast);
    }
    std::reverse(groupsFrom.begin(), groupsFrom.end());
    const WideCount groupNames = groupsFrom.front().second;
    for (const auto& [times, count] : campaigns.byRepeats) {
        sizes.adGroups += WideCount(count) * groupNames;
        // A group name's rows under such a campaign: step * its repeats.
        const WideCount step = perLine * WideCount(times);
        if (step.isZero())
            continue;
        // Over the limit from the fewest repeats r with step * r > limit.
        const std::uint64_t fewest = step > limit ? 1 : limit.low64() / step.low64() + 1;
        const auto from = std::lower_bound(groupsFrom.begin(), groupsFrom.end(), fewest,
                                           [](const auto& entry, std::uint64_t r) { return entry.first < r; });
        if (from != groupsFrom.end())
            sizes.overLimit += WideCount(count) * from->second;
        // A repeat count appears once per class, so this is at most the
        // product of two square roots of the lines.
        for (const auto& [groupTimes, groupCount] : groups.byRepeats) {
            const WideCount size = step * WideCount(groupTimes);
            if (size > limit)
                sizes.pastLimit += WideCount(count) * WideCount(groupCount) * (size - limit);
        }
    }
    sizes.fullestCampaign = campaigns.fullest;
    sizes.fullestAdGroup = groups.fullest;
    return sizes;
}

WideCount rowsBreakingAnyLimit(const LimitCounts& rows, const std::optional<AdGroupSizes>& adGroups)
{
    if (!adGroups)
        return rows.breakingAny;
    return min(rows.breakingAny + adGroups->pastLimit, rows.keywords);
}

std::optional<std::string> overfullAdGroupProblem(const std::optional<AdGroupSizes>& adGroups)
{
    if (!adGroups || adGroups->overLimit.isZero())
        return std::nullopt;
    const AdGroupSizes& a = *adGroups;
    std::string problem = "ad group \"" + a.fullestAdGroup + "\" of campaign \"" + a.fullestCampaign + "\" would get "
                          + a.largest.toString() + " keywords, and an ad group takes at most "
                          + std::to_string(kKeywordsPerAdGroup);
    if (a.overLimit > WideCount(1))
        problem += " (" + a.overLimit.toString() + " ad groups would get more)";
    return problem;
}

} // namespace quorlen
