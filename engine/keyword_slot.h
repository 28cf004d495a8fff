#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

inline constexpr int kSlotCount = 5;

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
    virtual std::string_view line(std::int32_t i) const = 0;

protected:
    // Copying through the interface would slice; concrete slots may copy.
    KeywordSlot() = default;
    KeywordSlot(const KeywordSlot&) = default;
    KeywordSlot& operator=(const KeywordSlot&) = default;
};

using SlotCounts = std::array<std::int32_t, kSlotCount>;
using SlotRefs = std::array<const KeywordSlot*, kSlotCount>;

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
    ListSlot(std::vector<std::string> lines, bool used = true)
        : lines_(std::move(lines)), used_(used) {}

    bool used() const override { return used_; }
    std::int32_t lineCount() const override { return static_cast<std::int32_t>(lines_.size()); }
    std::string_view line(std::int32_t i) const override
    {
        return i >= 0 && static_cast<std::size_t>(i) < lines_.size()
            ? std::string_view(lines_[static_cast<std::size_t>(i)]) : std::string_view();
    }

    void setUsed(bool used) { used_ = used; }
    void setLines(std::vector<std::string> lines) { lines_ = std::move(lines); }

private:
    std::vector<std::string> lines_;
    bool used_ = false;
};

} // namespace quorlen
