#include "engine/rows/row_weights.h"

#include <algorithm>

namespace quorlen {

WideCount RowWeights::bytesOf(const KeptCombinations::Tally& tally) const
{
    return tally.combinations * WideCount(perCombination)
           + WideCount(types) * (tally.weight - WideCount(separator) * tally.nonEmpty);
}

RowWeights rowWeights(const std::vector<PaddedLines>& lists, const RowFormat& format)
{
    RowWeights w;
    // A CSV keyword field doubles its quotes, separator included.
    bool csv = false;
    if (writesBareLines(format)) {
        w.perCombination = format.line.prefix.size() + format.line.suffix.size() + format.line.lineEnd.size();
    } else {
        const RowPieces pieces = rowPieces(format);
        w.types = pieces.types.size();
        for (const RowPieces::Type& t : pieces.types)
            w.perCombination += t.lead.size() + t.between.size() + t.middle.size() + t.end.size();
        csv = pieces.csv;
    }
    const auto written = [csv](std::string_view text) {
        return text.size() + (csv ? static_cast<std::size_t>(std::count(text.begin(), text.end(), '"')) : 0);
    };
    w.separator = written(format.line.separator);
    const bool bare = writesBareLines(format);
    for (std::size_t g = 0; g < lists.size(); ++g) {
        // A list that names the campaigns or the ad groups (or both) writes
        // each name as a field of its row too.
        const std::size_t names = bare ? 0 : std::size_t{format.campaignColumn == g} + std::size_t{format.adGroupColumn == g};
        if (!bare && onlyNames(format, g)) {
            // Its part is empty in every row, its names are not.
            w.lists.push_back(LineClasses::emptyParts(lists[g], [&](std::string_view line) {
                return names * csvField(line).size();
            }));
            continue;
        }
        w.lists.emplace_back(lists[g], [&](std::string_view line) {
            return w.separator + written(line) + names * csvField(line).size();
        });
    }
    return w;
}

} // namespace quorlen
