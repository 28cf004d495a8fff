#include "engine/lists/tidy_rules.h"

#include <utf8proc.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Whether line has no blank at either end, no tab and no two spaces in a
// row: most lines, found without copying them.
bool isTrim(std::string_view line)
{
    if (line.empty())
        return true;
    if (isBlank(line.front()) || isBlank(line.back()))
        return false;
    bool space = false;
    for (const char c : line) {
        if (c == '\t' || (c == ' ' && space))
            return false;
        space = c == ' ';
    }
    return true;
}

// Appends line without blanks at its ends and with each inner run of them
// as one space; returns whether that differs from line.
bool appendTrimmed(std::string& out, std::string_view line)
{
    if (isTrim(line))
        return false;
    std::size_t begin = 0;
    std::size_t end = line.size();
    while (begin < end && isBlank(line[begin]))
        ++begin;
    while (end > begin && isBlank(line[end - 1]))
        --end;
    bool changed = begin != 0 || end != line.size();
    std::size_t at = begin;
    while (at < end) {
        std::size_t next = at;
        while (next < end && !isBlank(line[next]))
            ++next;
        out.append(line.substr(at, next - at));
        if (next == end)
            break;
        at = next;
        while (isBlank(line[next]))
            ++next;
        changed = changed || next - at != 1 || line[at] != ' ';
        out += ' ';
        at = next;
    }
    return changed;
}

// Appends line in lower case; returns whether that differs from line.
bool appendLowered(std::string& out, std::string_view line)
{
    // A line that starts in ASCII without capitals is not copied that far,
    // and not at all when that is the whole line.
    std::size_t at = 0;
    while (at < line.size() && static_cast<unsigned char>(line[at]) < 0x80 && !(line[at] >= 'A' && line[at] <= 'Z'))
        ++at;
    if (at == line.size())
        return false;
    out.append(line.substr(0, at));
    bool changed = false;
    const auto* const bytes = reinterpret_cast<const utf8proc_uint8_t*>(line.data());
    while (at < line.size()) {
        const auto byte = static_cast<unsigned char>(line[at]);
        if (byte < 0x80) {
            // Most keywords are ASCII: no table look-up for them.
            const bool upper = byte >= 'A' && byte <= 'Z';
            out += static_cast<char>(upper ? byte + ('a' - 'A') : byte);
            changed = changed || upper;
            ++at;
            continue;
        }
        utf8proc_int32_t cp = 0;
        const utf8proc_ssize_t length
            = utf8proc_iterate(bytes + at, static_cast<utf8proc_ssize_t>(line.size() - at), &cp);
        if (length <= 0) {
            // Not UTF-8 (or not valid): the byte is kept as it is.
            out += line[at];
            ++at;
            continue;
        }
        const auto size = static_cast<std::size_t>(length);
        const utf8proc_int32_t lower = utf8proc_tolower(cp);
        if (lower == cp) {
            out.append(line.substr(at, size));
        } else {
            utf8proc_uint8_t encoded[4];
            const utf8proc_ssize_t n = utf8proc_encode_char(lower, encoded);
            out.append(reinterpret_cast<const char*>(encoded), static_cast<std::size_t>(n));
            changed = true;
        }
        at += size;
    }
    return changed;
}

// The lines kept so far, found by their bytes. Open addressing in a table
// of at least twice as many slots as lines can arrive, so it never grows and
// a million lines cost no allocation each. Slots name kept lines by index,
// which stays valid while the kept bytes move as they grow.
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

    // Whether line is not kept yet; if so, it is noted as the line kept at
    // index next.
    bool add(std::string_view line, std::int32_t next)
    {
        const std::size_t hash = std::hash<std::string_view>{}(line);
        const auto tag = static_cast<std::uint32_t>(hash >> 32);
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.line < 0) {
                slot = {tag, next};
                return true;
            }
            if (slot.tag == tag && kept_.line(slot.line) == line)
                return false;
        }
    }

private:
    struct Slot {
        std::uint32_t tag = 0;  // high bits of the line's hash, to skip most byte compares
        std::int32_t line = -1; // index in kept_; -1 for an empty slot
    };

    const PaddedLines& kept_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

} // namespace

std::ostream& operator<<(std::ostream& out, const TidyCounts& counts)
{
    return out << "{trimmed " << counts.trimmed << ", lowered " << counts.lowered << ", dropped "
               << counts.dropped << "}";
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
            continue;
        }
        result.lines.append(line);
    }
    return result;
}

} // namespace quorlen
