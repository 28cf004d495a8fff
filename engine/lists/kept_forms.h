#pragma once

#include "engine/core/padded_lines.h"
#include "engine/lists/composed_form.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace quorlen {

// The 32 bits of a hash a slot keeps to skip most byte compares: its top
// bits, which add to what the slot's index (the low bits) already tells
// apart where the hash is wider. Any width of 32 bits or more, since
// std::hash's result is as wide as size_t: 64 bits here, 32 in WebAssembly.
template <std::unsigned_integral Hash>
constexpr std::uint32_t hashTag(Hash hash)
{
    static_assert(std::numeric_limits<Hash>::digits >= 32);
    return static_cast<std::uint32_t>(hash >> (std::numeric_limits<Hash>::digits - 32));
}

// The lines kept so far, found by their composed form. Open addressing in a
// table of at least twice as many slots as lines can arrive, so it never
// grows and a million lines cost no allocation each. A slot names a kept
// line by index, which stays valid while the kept bytes move as they grow;
// the few lines whose composition differs from their bytes keep it here.
// Hash is std::hash but for the tests, which run it with a 32-bit one.
template <typename Hash = std::hash<std::string_view>>
class KeptForms {
public:
    KeptForms(const PaddedLines& kept, std::size_t mostLines) : kept_(kept)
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
        const auto hash = Hash{}(form);
        const std::uint32_t tag = hashTag(hash);
        for (std::size_t at = static_cast<std::size_t>(hash & mask_);; at = (at + 1) & mask_) {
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
        std::uint32_t tag = 0;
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

} // namespace quorlen
