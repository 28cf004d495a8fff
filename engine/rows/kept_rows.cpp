#include "engine/rows/kept_rows.h"

#include <algorithm>

namespace quorlen {

namespace {

// Stretches keeping nothing that are walked over before the next kept
// combination is found by its rank instead: a search costs about as much
// as a few hundred steps.
constexpr std::uint64_t kWalk = 256;

// Which lines of the last list a stretch keeps. A set of lists that is
// kept stays kept with more lists (an earlier order agreeing on the larger
// set would agree on the smaller one), so a stretch that keeps its empty
// last parts keeps its non-empty ones too.
enum class Keeps { None, All, NonEmpty };

// A walk over the stretches of an order's combinations that share every
// part but the last.
class Stretches {
public:
    Stretches(const KeptCombinations& kept, const Digits& digits)
        : kept_(kept), last_(kept.size() - 1), lines_(kept.column(last_))
    {
        moveTo(digits);
    }

    void moveTo(const Digits& digits)
    {
        digits_ = digits;
        head_ = kept_.setOf(digits) & ~lastBit();
        prefix_ = WideCount();
        for (std::size_t j = 0; j < last_; ++j)
            prefix_ = prefix_ * WideCount(kept_.column(j).count()) + WideCount(digits_[j]);
    }

    // The stretch's number among the stretches, and the line the walk is at.
    const WideCount& prefix() const { return prefix_; }
    std::uint32_t line() const { return digits_[last_]; }
    bool atEnd() const { return end_; }

    Keeps keeps() const
    {
        const bool nonEmpty = lines_.nonEmpties() == 0 || kept_.keeps(head_ | lastBit());
        const bool empty = lines_.empties() == 0 || kept_.keeps(head_);
        if (nonEmpty && empty)
            return Keeps::All;
        return nonEmpty && lines_.nonEmpties() > 0 ? Keeps::NonEmpty : Keeps::None;
    }

    // The stretch's kept lines from line() on.
    std::uint64_t keptLines() const
    {
        switch (keeps()) {
        case Keeps::All: return lines_.count() - line();
        case Keeps::NonEmpty: return lines_.nonEmpties() - lines_.nonEmptiesBefore(line());
        case Keeps::None: break;
        }
        return 0;
    }

    // To the first line of the next stretch.
    void next()
    {
        digits_[last_] = 0;
        prefix_ += WideCount(1);
        std::size_t j = last_;
        for (;;) {
            if (j == 0) {
                end_ = true;
                return;
            }
            --j;
            if (++digits_[j] < kept_.column(j).count())
                break;
            digits_[j] = 0;
        }
        head_ = kept_.setOf(digits_) & ~lastBit();
    }

private:
    ColumnSet lastBit() const { return ColumnSet{1} << last_; }

    const KeptCombinations& kept_;
    const std::size_t last_;
    const LineClasses& lines_;
    Digits digits_{};
    ColumnSet head_ = 0;
    WideCount prefix_;
    bool end_ = false;
};

} // namespace

char* formKeptRows(const KeptRowSequences& rows, const KeptCombinations& kept, std::uint64_t types,
                   const WideCount& first, std::uint64_t count, char* out)
{
    if (count == 0)
        return out;
    if (kept.keepsAll())
        return rows.all->form(first, count, out);
    const LineClasses& last = kept.column(kept.size() - 1);
    const WideCount::Division split = first.divMod(types);
    WideCount rank = split.quotient; // kept combinations before the walk
    std::uint64_t type = split.remainder;
    Stretches at(kept, kept.select(rank));
    std::uint64_t walked = 0;
    while (count > 0) {
        const Keeps keeps = at.keeps();
        if (keeps == Keeps::None) {
            at.next();
            if (++walked == kWalk) {
                at.moveTo(kept.select(rank));
                walked = 0;
            }
            continue;
        }
        walked = 0;
        // Stretches that keep alike follow one another in one sequence.
        const bool all = keeps == Keeps::All;
        const LineSource& source = all ? *rows.all : rows.nonEmptyLast();
        const std::uint64_t width = all ? last.count() : last.nonEmpties();
        const WideCount start =
            at.prefix() * WideCount(width) + WideCount(all ? at.line() : last.nonEmptiesBefore(at.line()));
        std::uint64_t lines = at.keptLines();
        at.next();
        while (lines * types - type < count && !at.atEnd() && at.keeps() == keeps) {
            lines += width;
            at.next();
        }
        const std::uint64_t take = std::min(lines * types - type, count);
        out = source.form(start * WideCount(types) + WideCount(type), take, out);
        count -= take;
        rank += WideCount(lines);
        type = 0;
    }
    return out;
}

} // namespace quorlen
