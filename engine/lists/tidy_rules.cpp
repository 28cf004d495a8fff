#include "engine/lists/tidy_rules.h"

#include "engine/lists/composed_form.h"
#include "engine/lists/tidy_lower.h"
#include "engine/lists/tidy_trim.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

namespace {

// The lines kept so far, found by their composed form. Open addressing in a
// table of at least twice as many slots as lines can arrive, so it never
// grows and a million lines cost no allocation each. A slot names a kept
// line by index, which stays valid while the kept bytes move as they grow;
// the few lines whose composition differs from their bytes keep it here.
class KeptLines {
public:
    KeptLines(const PaddedLines& kept, std::size_t mostLines) : kept_(kept)
    {
        std::size_t size = 16;
        while (size < 2 * mostLines)
            size *= 2;
        slots_.assign(size, Slot{});
        mask_ = size - 1;
    }

    // Whether no line kept so far has line's composed form; if so, line is
    // noted as the one kept at index next.
    bool add(std::string_view line, std::int32_t next)
    {
        const std::optional<std::string_view> composed = composedForm_.ifDifferent(line);
        const std::string_view form = composed ? *composed : line;
        const std::size_t hash = std::hash<std::string_view>{}(form);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.form == kEmpty) {
                slot = {tag, composed ? composedSlot(form) : next};
                return true;
            }
            if (slot.tag == tag && formOf(slot) == form)
                return false;
        }
    }

private:
    static constexpr std::int32_t kEmpty = -1;

    struct Slot {
        std::uint32_t tag = 0; // high bits of the form's hash, to skip most byte compares
        // A kept line's index, whose bytes are its form; kEmpty; or, below
        // that, -2 - the index of a form in composed_.
        std::int32_t form = kEmpty;
    };

    std::int32_t composedSlot(std::string_view form)
    {
        composed_.append(form);
        return -2 - (composed_.count() - 1);
    }

    std::string_view formOf(const Slot& slot) const
    {
        return slot.form >= 0 ? kept_.line(slot.form) : composed_.line(-2 - slot.form);
    }

    const PaddedLines& kept_;
    PaddedLines composed_;
    ComposedForm composedForm_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

} // namespace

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
    KeptLines kept(result.lines, rules.unique ? static_cast<std::size_t>(count) : 0);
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
