#include "engine/lists/tidy_rules.h"

#include "engine/lists/composed_form.h"
#include "engine/lists/tidy_lower.h"
#include "engine/lists/tidy_notation.h"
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

    // The index of the kept line whose key has the composed form of key's,
    // or nothing; then line, whose key it is, is noted as the one kept at
    // index next.
    std::optional<std::int32_t> add(std::string_view line, std::string_view key, std::int32_t next)
    {
        const std::optional<std::string_view> composed = composedForm_.ifDifferent(key);
        const std::string_view form = composed ? *composed : key;
        const std::size_t hash = std::hash<std::string_view>{}(form);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.form == kEmpty) {
                slot = {tag, form == line ? next : composedSlot(form, next)};
                return std::nullopt;
            }
            if (slot.tag == tag && formOf(slot) == form)
                return slot.form >= 0 ? slot.form : owners_[static_cast<std::size_t>(-2 - slot.form)];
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

    std::int32_t composedSlot(std::string_view form, std::int32_t owner)
    {
        composed_.append(form);
        owners_.push_back(owner);
        return -2 - (composed_.count() - 1);
    }

    std::string_view formOf(const Slot& slot) const
    {
        return slot.form >= 0 ? kept_.line(slot.form) : composed_.line(-2 - slot.form);
    }

    const PaddedLines& kept_;
    PaddedLines composed_;
    std::vector<std::int32_t> owners_; // the kept line each of composed_ is the form of
    ComposedForm composedForm_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

} // namespace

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
    KeptLines kept(result.lines, unique ? static_cast<std::size_t>(count) : 0);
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
