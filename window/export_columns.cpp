#include "export_columns.h"

namespace quorlen {

ExportColumns exportColumns(const SlotRefs& slots)
{
    ExportColumns columns;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        const KeywordSlot& slot = *slots[k];
        if (!slot.used())
            continue;
        std::size_t bytes = 0;
        for (std::int32_t i = 0; i < slot.lineCount(); ++i)
            bytes += slot.line(i).size();
        PaddedLines lines;
        lines.reserve(static_cast<std::size_t>(slot.lineCount()), bytes);
        for (std::int32_t i = 0; i < slot.lineCount(); ++i)
            lines.append(slot.line(i));
        columns.lines.push_back(std::move(lines));
        columns.slots.push_back(k);
    }
    return columns;
}

} // namespace quorlen
