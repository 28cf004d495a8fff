#pragma once

#include "engine/core/block_copy.h"
#include "engine/core/line_format.h"
#include "engine/core/run_end.h"
#include "engine/figures/progress_meter.h"
#include "engine/lists/keyword_slot.h"
#include "engine/writer/output_file.h"

#include <concepts>
#include <cstring>
#include <string>
#include <string_view>

namespace quorlen {

// What a run needs of its host, called on the host's thread:
// pump() before every line (the window delivers its pending events there),
// progress(text) after every line, goOn() after that: false stops the run.
template <typename H>
concept RunHooks = requires(H& hooks, std::string_view text) {
    hooks.pump();
    { hooks.goOn() } -> std::convertible_to<bool>;
    hooks.progress(text);
};

struct RunRequest {
    SlotRefs slots{};
    SlotCounts counts{};        // effective counts, taken before the file was chosen
    std::string path;           // the output file, as bytes for open(2)
    std::string decimalSeparator = ".";
};

namespace detail {

// Where the parts built so far end, and whether all of them are empty.
struct PartEnd {
    std::size_t cut = 0;
    bool empty = true;
};

// Parts 1..4 of the current combination, end to end, each kept from the
// moment its slot's loop moves on; the loops hold each part's PartEnd.
class PartPrefix {
public:
    // Replaces everything after `before` by the text the slot adds: a single
    // space before a non-empty line when something non-empty stands before
    // it, then the line. Unused slots and empty lines add nothing.
    [[gnu::always_inline]] PartEnd build(PartEnd before, const KeywordSlot& slot, std::int32_t index)
    {
        if (!slot.used())
            return before;
        return append(before, slot.line(index));
    }

    // The parts up to `end`, followed by kLinePadding readable bytes.
    std::string_view head(PartEnd end) const { return std::string_view(bytes_.data(), end.cut); }

private:
    [[gnu::always_inline]] PartEnd append(PartEnd before, std::string_view line)
    {
        if (line.empty())
            return before;
        const std::size_t need = before.cut + 1 + line.size() + kLinePadding;
        if (bytes_.size() < need) [[unlikely]]
            bytes_.resize(2 * need);
        char* out = bytes_.data() + before.cut;
        *out = ' ';
        out += separatorBefore(before.empty, false) ? 1 : 0;
        out = copyInBlocks(out, line.data(), line.size());
        return {static_cast<std::size_t>(out - bytes_.data()), false};
    }

    std::string bytes_ = std::string(256, '\0');
};

} // namespace detail

// Writes every combination of one line per slot, slot 1 slowest, each line
// ended by CR LF. Slots are read live: parts of slots 1..4 when their loop
// moves on, slot 5 on every line right after the pump. The loop bounds are
// the counts given. Throws EngineError when the file cannot be created or
// written; the file is closed on every way out.
template <RunHooks Hooks>
RunEnd runCombinations(const RunRequest& request, Hooks& hooks)
{
    // Locals, not references into the request: the byte stores below may
    // alias anything in memory, which would make every loop reload them.
    const auto [c1, c2, c3, c4, c5] = request.counts;
    const KeywordSlot& s1 = *request.slots[0];
    const KeywordSlot& s2 = *request.slots[1];
    const KeywordSlot& s3 = *request.slots[2];
    const KeywordSlot& s4 = *request.slots[3];
    const KeywordSlot& last = *request.slots[4];
    OutputFile out(request.path);
    const double total = static_cast<double>(c1) * c2 * c3 * c4 * c5;
    ProgressMeter progress(total, request.decimalSeparator);

    detail::PartPrefix prefix;

    for (std::int32_t i1 = 0; i1 < c1; ++i1) {
        const detail::PartEnd e1 = prefix.build({}, s1, i1);
        for (std::int32_t i2 = 0; i2 < c2; ++i2) {
            const detail::PartEnd e2 = prefix.build(e1, s2, i2);
            for (std::int32_t i3 = 0; i3 < c3; ++i3) {
                const detail::PartEnd e3 = prefix.build(e2, s3, i3);
                for (std::int32_t i4 = 0; i4 < c4; ++i4) {
                    const detail::PartEnd e4 = prefix.build(e3, s4, i4);
                    const std::string_view head = prefix.head(e4);
                    const bool headEmpty = e4.empty;
                    for (std::int32_t i5 = 0; i5 < c5; ++i5) {
                        hooks.pump();
                        std::string_view tail;
                        if (last.used())
                            tail = last.line(i5);
                        const std::size_t space = separatorBefore(headEmpty, tail.empty()) ? 1 : 0;
                        const std::size_t length = head.size() + space + tail.size() + 2;
                        if (char* at = out.reserve(length)) [[likely]] {
                            at = copyInBlocks(at, head.data(), head.size());
                            *at = ' ';
                            at += space;
                            at = copyInBlocks(at, tail.data(), tail.size());
                            at[0] = '\r';
                            at[1] = '\n';
                            out.commit(length);
                        } else {
                            out.append(head);
                            out.append(std::string_view(" ", space));
                            out.append(tail);
                            out.append("\r\n");
                        }
                        progress.addLine();
                        hooks.progress(progress.text());
                        if (!hooks.goOn()) {
                            out.close();
                            return RunEnd::Stopped;
                        }
                    }
                }
            }
        }
    }
    out.close();
    return RunEnd::Completed;
}

} // namespace quorlen
