#pragma once

#include "engine/core/mixed_radix.h"
#include "engine/core/padded_lines.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// One keyword column as the run sees it. The run asks each time it needs a
// value and never copies a slot, so edits made while it runs reach the lines
// built afterwards.
class KeywordSlot {
public:
    virtual ~KeywordSlot() = default;

    virtual bool used() const = 0;
    virtual std::int32_t lineCount() const = 0;
    // Bytes of line i, valid until the next call on this slot; an index at or
    // past the end (the slot may have lost lines) reads as an empty line.
    // At least kLinePadding readable bytes follow a non-empty line's view
    // (PaddedLines gives that), so the run can copy it in whole blocks.
    virtual std::string_view line(std::int32_t i) const = 0;

protected:
    // Copying through the interface would slice; concrete slots may copy.
    KeywordSlot() = default;
    KeywordSlot(const KeywordSlot&) = default;
    KeywordSlot& operator=(const KeywordSlot&) = default;
};

using SlotCounts = std::array<std::int32_t, kMaxColumns>;
using SlotRefs = std::array<const KeywordSlot*, kMaxColumns>;

// Lines a slot contributes to a run's product: its line count when used,
// else 1 (an unused slot still makes one pass with an empty part).
inline std::int32_t effectiveCount(const KeywordSlot& slot)
{
    return slot.used() ? slot.lineCount() : 1;
}

inline SlotCounts effectiveCounts(const SlotRefs& slots)
{
    SlotCounts counts{};
    for (std::size_t k = 0; k < counts.size(); ++k)
        counts[k] = effectiveCount(*slots[k]);
    return counts;
}

// A slot held as plain data: for callers that have their lines at hand.
class ListSlot final : public KeywordSlot {
public:
    ListSlot() = default;
    explicit ListSlot(const std::vector<std::string>& lines, bool used = true)
        : used_(used)
    {
        setLines(lines);
    }

    bool used() const override { return used_; }
    std::int32_t lineCount() const override { return lines_.count(); }
    std::string_view line(std::int32_t i) const override { return lines_.line(i); }

    void setUsed(bool used) { used_ = used; }
    void setLines(const std::vector<std::string>& lines)
    {
        lines_ = PaddedLines();
        for (const auto& l : lines)
            lines_.append(l);
    }

private:
    PaddedLines lines_;
    bool used_ = false;
};

} // namespace quorlen
