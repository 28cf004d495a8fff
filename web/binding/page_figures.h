#pragma once

#include "engine/limits/ad_group_sizes.h"
#include "engine/limits/keyword_limits.h"
#include "page_lists.h"
#include "page_run.h"

#include <optional>
#include <string>
#include <vector>

namespace quorlen::web {

// What the export choices show before GO: the rows and bytes, the limit
// figures, the ad groups, the notes on the lists and the first rows exactly
// as they will be written.
struct PageFigures {
    WideCount rows;
    WideCount bytes;
    std::uint64_t files = 1;
    LimitCounts limits;
    WideCount breakingAny;
    std::optional<AdGroupSizes> adGroups;
    std::vector<std::string> notes;
    std::string preview;
};

// Throws FormatError as a run would, for choices it refuses.
PageFigures pageFigures(const PageLists& lists, const RunChoices& choices, const std::string& output,
                        std::uint64_t previewRows);

} // namespace quorlen::web
