#include "engine/rows/kept_combinations.h"

#include <algorithm>
#include <stdexcept>

namespace quorlen {

namespace {

ColumnSet bit(std::size_t position)
{
    return ColumnSet{1} << position;
}

// `lines` lines at one position, weighing `weight` together with what
// stands before them, each followed by the kept combinations `next`.
void addBlock(KeptCombinations::Tally& to, std::uint64_t lines, const WideCount& weight,
              const KeptCombinations::Tally& next)
{
    if (lines == 0 || next.combinations.isZero())
        return;
    to.combinations += WideCount(lines) * next.combinations;
    to.weight += weight * next.combinations + WideCount(lines) * next.weight;
    to.nonEmpty += WideCount(lines) * next.nonEmpty;
}

} // namespace

std::uint32_t keptSets(const ColumnOrder& order, ColumnSet standing)
{
    const std::size_t k = order.size();
    if (k > kMaxColumns)
        throw std::invalid_argument("more than five columns");
    std::uint32_t kept = 0;
    for (ColumnSet s = 0; s < bit(k); ++s) {
        if ((s & standing) != 0)
            continue;
        // The first order with s's columns in this relative order: theirs
        // in turn, and every other column that moves as early as it can
        // stand, the lowest first; the standing ones in their places.
        std::vector<std::size_t> fixed;
        std::vector<std::size_t> free;
        for (std::size_t p = 0; p < k; ++p) {
            if ((standing & bit(p)) == 0)
                ((s & bit(p)) != 0 ? fixed : free).push_back(order[p]);
        }
        std::sort(free.begin(), free.end());
        ColumnOrder first;
        auto f = fixed.begin();
        auto g = free.begin();
        for (std::size_t p = 0; p < k; ++p) {
            if ((standing & bit(p)) != 0)
                first.push_back(order[p]);
            else
                first.push_back(g == free.end() || (f != fixed.end() && *f < *g) ? *f++ : *g++);
        }
        if (first == order)
            kept |= std::uint32_t{1} << s;
    }
    return kept;
}

KeptCombinations::KeptCombinations(std::span<const LineClasses> lists, const ColumnOrder& order, ColumnSet standing)
    : size_(order.size()), kept_(keptSets(order, standing))
{
    if (lists.size() != order.size())
        throw std::invalid_argument("an order of other lists");
    WideCount combinations(1);
    for (std::size_t p = 0; p < size_; ++p) {
        columns_[p] = &lists[order[p]];
        if (columns_[p]->count() == 0)
            throw std::invalid_argument("a list without lines");
        combinations *= WideCount(columns_[p]->count());
    }
    after_.resize(size_ + 1);
    after_[size_].resize(bit(size_));
    for (ColumnSet s = 0; s < bit(size_); ++s) {
        if (keeps(s))
            after_[size_][s] = Tally{WideCount(1), WideCount(), WideCount(s != 0 ? 1u : 0u)};
    }
    for (std::size_t j = size_; j-- > 0;) {
        const LineClasses& c = column(j);
        after_[j].resize(bit(j));
        for (ColumnSet s = 0; s < bit(j); ++s) {
            addBlock(after_[j][s], c.empties(), WideCount(c.emptyWeight()), after_[j + 1][s]);
            addBlock(after_[j][s], c.nonEmpties(), c.weight(), after_[j + 1][s | bit(j)]);
        }
    }
    keepsAll_ = all().combinations == combinations;
}

KeptCombinations::Tally KeptCombinations::before(const Digits& digits) const
{
    Tally tally;
    ColumnSet set = 0;
    WideCount fixed; // the weight of the digits before j
    for (std::size_t j = 0; j < size_; ++j) {
        const LineClasses& c = column(j);
        const std::uint32_t d = digits[j];
        const std::uint32_t empties = c.emptiesBefore(d);
        const std::uint32_t nonEmpties = c.nonEmptiesBefore(d);
        addBlock(tally, empties, WideCount(empties) * fixed + WideCount(c.emptyWeightBefore(d)), after_[j + 1][set]);
        addBlock(tally, nonEmpties, WideCount(nonEmpties) * fixed + WideCount(c.weightBefore(d)),
                 after_[j + 1][set | bit(j)]);
        if (!c.isEmpty(d))
            set |= bit(j);
        fixed += WideCount(c.weightOf(d));
    }
    return tally;
}

Digits KeptCombinations::select(const WideCount& rank) const
{
    if (rank >= all().combinations)
        throw std::out_of_range("no such kept combination");
    Digits digits{};
    ColumnSet set = 0;
    WideCount rest = rank;
    for (std::size_t j = 0; j < size_; ++j) {
        const LineClasses& c = column(j);
        const WideCount& afterEmpty = after_[j + 1][set].combinations;
        const WideCount& afterNonEmpty = after_[j + 1][set | bit(j)].combinations;
        const auto keptBefore = [&](std::uint32_t d) {
            return WideCount(c.emptiesBefore(d)) * afterEmpty + WideCount(c.nonEmptiesBefore(d)) * afterNonEmpty;
        };
        // The first line whose kept combinations reach past the rest.
        std::uint32_t low = 0;
        std::uint32_t high = c.count() - 1;
        while (low < high) {
            const std::uint32_t middle = low + (high - low) / 2;
            if (keptBefore(middle + 1) > rest)
                high = middle;
            else
                low = middle + 1;
        }
        digits[j] = low;
        rest -= keptBefore(low);
        if (!c.isEmpty(low))
            set |= bit(j);
    }
    return digits;
}

ColumnSet KeptCombinations::setOf(const Digits& digits) const
{
    ColumnSet set = 0;
    for (std::size_t j = 0; j < size_; ++j) {
        if (!column(j).isEmpty(digits[j]))
            set |= bit(j);
    }
    return set;
}

WideCount KeptCombinations::indexOf(const Digits& digits) const
{
    WideCount index;
    for (std::size_t j = 0; j < size_; ++j)
        index = index * WideCount(column(j).count()) + WideCount(digits[j]);
    return index;
}

} // namespace quorlen
