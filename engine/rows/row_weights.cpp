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
            w.perCombination += t.lead.size() + t.middle.size() + t.end.size();
        csv = pieces.csv;
    }
    const auto written = [csv](std::string_view text) {
        return text.size() + (csv ? static_cast<std::size_t>(std::count(text.begin(), text.end(), '"')) : 0);
    };
    w.separator = written(format.line.separator);
    const bool bare = writesBareLines(format);
    for (std::size_t g = 0; g < lists.size(); ++g) {
        const bool namesGroups = !bare && format.adGroupColumn == g;
        w.lists.emplace_back(lists[g], [&](std::string_view line) {
            return w.separator + written(line) + (namesGroups ? csvField(line).size() : 0);
        });
    }
    return w;
}

} // namespace quorlen
