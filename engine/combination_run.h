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

// Copies n bytes in whole blocks of kLinePadding: reads and writes up to
// kLinePadding - 1 bytes past the end on both sides, which the callers keep
// as spare room. Lines are short; this avoids a library call per part.
inline char* copyInBlocks(char* dst, const char* src, std::size_t n)
{
    for (std::size_t i = 0; i < n; i += kLinePadding)
        std::memcpy(dst + i, src + i, kLinePadding);
    return dst + n;
}

// Parts 1..4 of the current combination, end to end, each kept from the
// moment its slot's loop moves on. Slot k's part starts at cut[k]; empty[k]
// tells whether everything before it is empty.
class PartPrefix {
public:
    // The text slot k adds: a single space before a non-empty line when
    // something non-empty stands before it, then the line. Unused slots and
    // empty lines add nothing.
    void build(std::size_t k, const KeywordSlot& slot, std::int32_t index)
    {
        std::size_t at = cut_[k];
        bool empty = empty_[k];
        if (slot.used()) {
            const std::string_view line = slot.line(index);
            if (!line.empty()) {
                if (bytes_.size() < at + 1 + line.size() + kLinePadding)
                    bytes_.resize(2 * (at + 1 + line.size() + kLinePadding));
                char* out = bytes_.data() + at;
                *out = ' ';
                out += empty ? 0 : 1;
                out = copyInBlocks(out, line.data(), line.size());
                at = static_cast<std::size_t>(out - bytes_.data());
                empty = false;
            }
        }
        cut_[k + 1] = at;
        empty_[k + 1] = empty;
    }

    // Parts 1..4, followed by kLinePadding readable bytes.
    std::string_view head() const { return std::string_view(bytes_.data(), cut_[kSlotCount - 1]); }
    bool headEmpty() const { return empty_[kSlotCount - 1]; }

private:
    std::string bytes_ = std::string(256, '\0');
    std::array<std::size_t, kSlotCount> cut_{};
    std::array<bool, kSlotCount> empty_{true};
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
    const auto& s = request.slots;
    const auto& c = request.counts;
    OutputFile out(request.path);
    const double total = static_cast<double>(c[0]) * c[1] * c[2] * c[3] * c[4];
    ProgressMeter progress(total, request.decimalSeparator);

    detail::PartPrefix prefix;

    for (std::int32_t i1 = 0; i1 < c[0]; ++i1) {
        prefix.build(0, *s[0], i1);
        for (std::int32_t i2 = 0; i2 < c[1]; ++i2) {
            prefix.build(1, *s[1], i2);
            for (std::int32_t i3 = 0; i3 < c[2]; ++i3) {
                prefix.build(2, *s[2], i3);
                for (std::int32_t i4 = 0; i4 < c[3]; ++i4) {
                    prefix.build(3, *s[3], i4);
                    const std::string_view head = prefix.head();
                    const bool headEmpty = prefix.headEmpty();
                    const KeywordSlot& last = *s[4];
                    for (std::int32_t i5 = 0; i5 < c[4]; ++i5) {
                        hooks.pump();
                        std::string_view tail;
                        if (last.used())
                            tail = last.line(i5);
                        const std::size_t space = (!headEmpty && !tail.empty()) ? 1 : 0;
                        const std::size_t length = head.size() + space + tail.size() + 2;
                        if (char* at = out.reserve(length)) [[likely]] {
                            at = detail::copyInBlocks(at, head.data(), head.size());
                            *at = ' ';
                            at += space;
                            at = detail::copyInBlocks(at, tail.data(), tail.size());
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
