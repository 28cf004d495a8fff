#include "engine/rows/kept_rows.h"

#include <algorithm>
#include <limits>

namespace quorlen {

namespace {

// Lines looked at while walking over skipped combinations before the next
// kept one is found by its rank instead: a search costs about as much as a
// few hundred looks.
constexpr std::uint64_t kWalk = 256;

// A place among an order's combinations that moves forward.
class Cursor {
public:
    Cursor(const KeptCombinations& kept, const Digits& digits) : kept_(kept), last_(kept.size() - 1) { moveTo(digits); }

    void moveTo(const Digits& digits)
    {
        digits_ = digits;
        set_ = kept_.setOf(digits);
        index_ = kept_.indexOf(digits);
    }

    const WideCount& index() const { return index_; }
    bool isKept() const { return kept_.keeps(set_); }

    // Moves past up to `most` combinations while each is kept (or skipped,
    // as `keep` says), looking at no more than `looks` lines; returns how
    // many it passed.
    std::uint64_t pass(bool keep, std::uint64_t most, std::uint64_t looks)
    {
        const LineClasses& lines = kept_.column(last_);
        const ColumnSet lastBit = ColumnSet{1} << last_;
        std::uint64_t passed = 0;
        while (passed < most && !end_ && looks > 0) {
            // The parts before the last list decide for each kind of its lines.
            const ColumnSet head = set_ & ~lastBit;
            const bool empty = kept_.keeps(head) == keep;
            const bool nonEmpty = kept_.keeps(head | lastBit) == keep;
            const std::uint32_t from = digits_[last_];
            const auto to = static_cast<std::uint32_t>(from + std::min<std::uint64_t>(lines.count() - from, most - passed));
            std::uint32_t d = from;
            if (empty && nonEmpty) {
                d = to;
                --looks;
            } else if (empty || nonEmpty) {
                for (; d < to && looks > 0 && lines.isEmpty(d) == empty; ++d)
                    --looks;
            }
            passed += d - from;
            forwardTo(d);
            if (d < to)
                break;
        }
        index_ += WideCount(passed);
        return passed;
    }

private:
    // To line d of the last list, or the next stretch when d is past it.
    void forwardTo(std::uint32_t d)
    {
        const ColumnSet lastBit = ColumnSet{1} << last_;
        if (d < kept_.column(last_).count()) {
            digits_[last_] = d;
            set_ = kept_.column(last_).isEmpty(d) ? set_ & ~lastBit : set_ | lastBit;
            return;
        }
        digits_[last_] = 0;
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
        set_ = kept_.setOf(digits_);
    }

    const KeptCombinations& kept_;
    const std::size_t last_;
    Digits digits_{};
    ColumnSet set_ = 0;
    WideCount index_;
    bool end_ = false;
};

} // namespace

char* formKeptRows(const LineSource& rows, const KeptCombinations& kept, std::uint64_t types,
                   const WideCount& first, std::uint64_t count, char* out)
{
    if (count == 0)
        return out;
    if (kept.keepsAll())
        return rows.form(first, count, out);
    const WideCount::Division split = first.divMod(types);
    WideCount rank = split.quotient; // kept combinations before the cursor
    std::uint64_t type = split.remainder;
    Cursor at(kept, kept.select(rank));
    for (;;) {
        // The combinations the rows left touch, as a run as long as they are kept.
        const std::uint64_t need = count / types + (count % types + type + types - 1) / types;
        const WideCount start = at.index();
        const std::uint64_t run = at.pass(true, need, std::numeric_limits<std::uint64_t>::max());
        const std::uint64_t take = std::min(run * types - type, count);
        out = rows.form(start * WideCount(types) + WideCount(type), take, out);
        count -= take;
        if (count == 0)
            return out;
        type = 0;
        rank += WideCount(run);
        at.pass(false, std::numeric_limits<std::uint64_t>::max(), kWalk);
        if (!at.isKept())
            at.moveTo(kept.select(rank));
    }
}

} // namespace quorlen
