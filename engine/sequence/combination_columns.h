#pragma once

#include "engine/core/block_copy.h"
#include "engine/core/line_format.h"
#include "engine/core/mixed_radix.h"
#include "engine/core/padded_lines.h"
#include "engine/core/wide_count.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// The keyword columns of a run, stored once for fast forming: combination n
// joins one part per column, the first column slowest, with the separator
// only between two non-empty parts (separatorBefore), then a fixed tail.
// Combination n's parts follow from n's digits in the mixed radix of the
// column counts, and the bytes before combination n from per-column sums of
// entry lengths. Safe to use from several threads.
class CombinationColumns {
public:

    // Up to five columns, each with at least one line; none make a single
    // combination of no parts.
    CombinationColumns(const std::vector<PaddedLines>& columns, std::string_view separator, std::string_view tail);

    std::size_t size() const { return columns_.size(); }
    WideCount combinationCount() const { return combinationCount_; }
    // Joined parts and tails of the combinations before n, n up to the count.
    WideCount bytesBefore(const WideCount& n) const;
    // Combinations in which every part is empty.
    WideCount allEmptyCount() const { return WideCount(columns_.front().empties.size()) * columns_.front().emptyAfter; }
    // Combination n's index in each column; n below the count.
    Digits digitsOf(const WideCount& n) const;
    std::uint32_t count(std::size_t column) const { return columns_[column].count; }
    // Combinations per step of a column's digit.
    const WideCount& after(std::size_t column) const { return columns_[column].after; }

    // A stretch of combinations that differ only in the last column's part:
    // head holds the lead and the other columns' parts; entry(i) is the last
    // column's part i with the tail, joined to the head.
    struct Stretch {
        const CombinationColumns* columns;
        const char* head;
        std::size_t headSize;
        bool headEmpty;
        std::uint32_t from;
        std::uint32_t to;
        const Digits* digits; // the stretch's digits; the last one is `from`

        // Where part i starts, the stored separator dropped when nothing
        // non-empty precedes it; and where it ends.
        std::uint64_t begin(std::uint32_t i) const;
        std::uint64_t end(std::uint32_t i) const { return columns->last().starts[i + 1]; }
        const char* bytes() const { return columns->last().bytes.data(); }
        const std::uint64_t* starts() const { return columns->last().starts.data(); }
        // The longest entry of the last column, separator and tail included.
        std::uint64_t longestEntry() const { return columns->last().longest; }
        // Whether every entry is copied whole: something non-empty stands
        // before it, or the separator is empty anyway.
        bool keepsSeparators() const { return separatorBefore(headEmpty, false) || columns->separator_ == 0; }
    };

    // Writes combinations [first, first + count) by calling
    // out = each(out, stretch) for each stretch of the last column, with `lead`
    // at the start of every head.
    template <typename Each>
    char* forEachStretch(const WideCount& first, std::uint64_t count, std::string_view lead, char* out, Each&& each) const;

private:
    // One column's lines as they enter a combination. Every non-empty line
    // is stored with the separator before it, as if a non-empty part always
    // stood before it; the one part that has nothing non-empty before it
    // drops that separator when formed (separatorBefore), so a combination
    // holding any non-empty part is its stored parts less exactly one
    // separator, and one whose parts are all empty is its stored parts. An
    // empty line is stored as nothing. The last column's entries also end
    // with the tail. Entries lie end to end, then kLinePadding.
    struct Column {
        std::uint32_t count = 0;
        // Bytes every entry holds whether its line is empty or not: the tail
        // in the last column, nothing in the others. An entry of exactly
        // this size is an empty line.
        std::size_t fixed = 0;
        std::string bytes;
        std::vector<std::uint64_t> starts; // count + 1 offsets into bytes
        std::uint64_t longest = 0;         // the longest entry
        // Indexes of the empty lines, ascending: with emptyAfter they count
        // the combinations whose parts are all empty, which keep their
        // stored separators (none).
        std::vector<std::uint32_t> empties;
        WideCount after{1};      // combinations of the columns after this one (a digit's weight)
        WideCount storedAfter;   // entry bytes of those columns over all their combinations
        WideCount emptyAfter{1}; // their combinations in which every part is empty

        std::uint64_t stored(std::uint32_t i) const { return starts[i + 1] - starts[i]; }
        bool isEmpty(std::uint32_t i) const { return stored(i) == fixed; }
        std::uint64_t emptiesBefore(std::uint32_t i) const;
    };

    // The parts of every column but the last after a lead; ends[j] is where
    // column j's part ends, empty[j] whether all parts up to it are empty.
    struct Head {
        std::string bytes;
        std::size_t leadSize = 0;
        std::array<std::size_t, kMaxColumns> ends{};
        std::array<bool, kMaxColumns> empty{};
    };
    void rebuildHead(Head& head, const Digits& digits, std::size_t from) const;
    // forEachStretch's loop, kept out of the function that owns the head:
    // a frame with nothing to destroy passes an exception on without a
    // landing pad, so WebAssembly built with JavaScript's exceptions calls
    // each stretch and rebuildHead directly rather than through JavaScript.
    template <typename Each>
    [[gnu::noinline]] char* eachStretch(Head& head, Digits& digits, std::uint64_t count, char* out, Each& each) const;
    const Column& last() const { return columns_.back(); }

    std::vector<Column> columns_;
    std::size_t separator_ = 0;
    WideCount combinationCount_{1};
};

inline std::uint64_t CombinationColumns::Stretch::begin(std::uint32_t i) const
{
    const Column& c = columns->last();
    const std::uint64_t b = c.starts[i];
    return (c.starts[i + 1] - b > c.fixed && headEmpty) ? b + columns->separator_ : b;
}

template <typename Each>
char* CombinationColumns::forEachStretch(const WideCount& first, std::uint64_t count, std::string_view lead, char* out,
                                     Each&& each) const
{
    if (count == 0)
        return out;
    Digits digits = digitsOf(first);
    Head head;
    head.leadSize = lead.size();
    head.bytes.assign(lead.size() + kLinePadding, '\0');
    std::copy(lead.begin(), lead.end(), head.bytes.data()); // an empty lead may have no address
    rebuildHead(head, digits, 0);
    return eachStretch(head, digits, count, out, each);
}

template <typename Each>
char* CombinationColumns::eachStretch(Head& head, Digits& digits, std::uint64_t count, char* out, Each& each) const
{
    const std::size_t k = columns_.size();
    const Column& end = last();
    for (;;) {
        const std::uint32_t from = digits[k - 1];
        const std::uint64_t length = std::min<std::uint64_t>(end.count - from, count);
        const Stretch r{this,
                    head.bytes.data(),
                    k == 1 ? head.leadSize : head.ends[k - 2],
                    k == 1 || head.empty[k - 2],
                    from,
                    from + static_cast<std::uint32_t>(length),
                    &digits};
        out = each(out, r);
        count -= length;
        if (count == 0)
            return out;
        digits[k - 1] = 0;
        std::size_t j = k - 2; // k > 1 here: one column has no lines left over
        while (++digits[j] == columns_[j].count) {
            digits[j] = 0;
            --j;
        }
        rebuildHead(head, digits, j);
    }
}

} // namespace quorlen
