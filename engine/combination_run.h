#pragma once

#include "keyword_slot.h"
#include "output_file.h"
#include "progress_meter.h"

#include <concepts>
#include <cstring>
#include <string>
#include <string_view>

namespace quorlen {

enum class RunEnd { Completed, Stopped };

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

// The text one slot adds to a combination: a single space before a non-empty
// line when something non-empty stands before it, then the line itself.
// Unused slots and empty lines add nothing. `empty` carries whether every
// part so far was empty.
inline void appendPart(std::string& out, const KeywordSlot& slot, std::int32_t index, bool& empty)
{
    if (!slot.used())
        return;
    const std::string_view line = slot.line(index);
    if (line.empty())
        return;
    if (!empty)
        out += ' ';
    out += line;
    empty = false;
}

} // namespace detail

// Writes every combination of one line per slot, slot 1 slowest, each line
// ended by CR LF. Slots are read live: parts of slots 1..4 when their loop
// moves on, slot 5 on every line right after the pump. The loop bounds are
// the counts given. Throws EngineError when the file cannot be created or
// written; the file is closed on every way out.
template <RunHooks Hooks>
RunEnd runCombinations(const RunRequest& request, Hooks& hooks)
{
    const auto& s = request.slots;
    const auto& c = request.counts;
    OutputFile out(request.path);
    const double total = static_cast<double>(c[0]) * c[1] * c[2] * c[3] * c[4];
    ProgressMeter progress(total, request.decimalSeparator);

    // prefix holds parts 1..4; cut[k] is its length before part k+1, and
    // empty[k] whether everything before part k+1 is empty.
    std::string prefix;
    std::array<std::size_t, kSlotCount> cut{};
    std::array<bool, kSlotCount> empty{};
    const auto buildPart = [&](std::size_t k, std::int32_t index) {
        prefix.resize(cut[k]);
        bool e = empty[k];
        detail::appendPart(prefix, *s[k], index, e);
        cut[k + 1] = prefix.size();
        empty[k + 1] = e;
    };
    cut[0] = 0;
    empty[0] = true;

    for (std::int32_t i1 = 0; i1 < c[0]; ++i1) {
        buildPart(0, i1);
        for (std::int32_t i2 = 0; i2 < c[1]; ++i2) {
            buildPart(1, i2);
            for (std::int32_t i3 = 0; i3 < c[2]; ++i3) {
                buildPart(2, i3);
                for (std::int32_t i4 = 0; i4 < c[3]; ++i4) {
                    buildPart(3, i4);
                    const std::string_view head(prefix.data(), cut[4]);
                    const bool headEmpty = empty[4];
                    const KeywordSlot& last = *s[4];
                    for (std::int32_t i5 = 0; i5 < c[4]; ++i5) {
                        hooks.pump();
                        std::string_view tail;
                        if (last.used())
                            tail = last.line(i5);
                        const std::size_t space = (!headEmpty && !tail.empty()) ? 1 : 0;
                        const std::size_t length = head.size() + space + tail.size() + 2;
                        if (char* at = out.reserve(length)) [[likely]] {
                            std::memcpy(at, head.data(), head.size());
                            at += head.size();
                            *at = ' ';
                            at += space;
                            std::memcpy(at, tail.data(), tail.size());
                            at += tail.size();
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
