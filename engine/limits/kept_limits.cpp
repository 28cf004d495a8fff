#include "engine/limits/kept_limits.h"

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

namespace quorlen {

namespace {

bool inSet(ColumnSet set, std::size_t p)
{
    return ((set >> p) & 1) != 0;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The limits of the combinations of the order whose non-empty parts are
// `set` that come before `digits`, and of the combination itself when its
// set is `set`; `limits` counts the set's lists' non-empty lines alone.
struct SetBefore {
    LimitCounts before;
    std::optional<LimitCounts> itself;
};

SetBefore setBefore(const KeptCombinations& kept, ColumnSet set, const KeywordLimits& limits, const Digits& digits)
{
    // After each position: the combinations of the set's lists, and those
    // of the others' empty lines, which only repeat each keyword.
    std::array<WideCount, kMaxColumns> setAfter;
    std::array<WideCount, kMaxColumns> othersAfter;
    WideCount members(1);
    WideCount others(1);
    for (std::size_t j = kept.size(); j-- > 0;) {
        setAfter[j] = members;
        othersAfter[j] = others;
        const LineClasses& c = kept.column(j);
        if (inSet(set, j))
            members *= WideCount(c.nonEmpties());
        else
            others *= WideCount(c.empties());
    }
    // For each position, those sharing the digits before it with a smaller
    // line of the right kind there: in `limits`' numbering, one stretch of
    // the set's combinations, `index` being the set's digits so far.
    SetBefore result;
    WideCount index;
    for (std::size_t j = 0; j < kept.size(); ++j) {
        const LineClasses& c = kept.column(j);
        const bool member = inSet(set, j);
        const std::uint32_t lines = c.before(member, digits[j]);
        if (lines > 0 && member) {
            result.before = result.before
                            + othersAfter[j]
                                  * limits.counts(index * WideCount(c.nonEmpties()) * setAfter[j],
                                                  WideCount(lines) * setAfter[j]);
        } else if (lines > 0) {
            result.before = result.before + (WideCount(lines) * othersAfter[j]) * limits.counts(index * setAfter[j], setAfter[j]);
        }
        if (c.isEmpty(digits[j]) == member)
            return result; // a part of the other kind: no more of the set share these digits
        if (member)
            index = index * WideCount(c.nonEmpties()) + WideCount(lines);
    }
    result.itself = limits.counts(index, WideCount(1));
    return result;
}

} // namespace

KeptLimits::KeptLimits(std::vector<PaddedLines> lists, std::string_view separator, ColumnSet standing)
    : lists_(std::move(lists)), separator_(separator), standing_(standing),
      anyOrderAlike_(!separator.empty() && isBlank(separator.front()) && isBlank(separator.back()))
{
}

bool KeptLimits::occurs(const ColumnOrder& order, ColumnSet set) const
{
    for (std::size_t p = 0; p < order.size(); ++p) {
        if (classes()[order[p]].inClass(inSet(set, p)) == 0)
            return false;
    }
    return true;
}

KeptLimits::Members KeptLimits::membersOf(const ColumnOrder& order, ColumnSet set) const
{
    Members members;
    for (std::size_t p = 0; p < order.size(); ++p) {
        if (inSet(set, p))
            members.push_back(order[p]);
    }
    return members;
}

KeywordLimits KeptLimits::limitsOf(const Members& members)
{
    std::vector<ListsByClass::Part> parts;
    for (const std::size_t list : members)
        parts.push_back({list, true});
    return lists_.limitsOf(parts, separator_);
}

LimitCounts KeptLimits::whole(const ColumnOrder& order)
{
    const std::uint32_t kept = keptSets(order, standing_);
    LimitCounts sum;
    for (ColumnSet set = 0; set < (ColumnSet{1} << order.size()); ++set) {
        if (!inSet(kept, set) || !occurs(order, set))
            continue;
        Members members = membersOf(order, set);
        if (anyOrderAlike_)
            std::sort(members.begin(), members.end());
        auto total = totals_.find(members);
        if (total == totals_.end())
            total = totals_.emplace(members, limitsOf(members).counts()).first;
        WideCount others(1);
        for (std::size_t p = 0; p < order.size(); ++p) {
            if (!inSet(set, p))
                others *= WideCount(classes()[order[p]].empties());
        }
        sum = sum + others * total->second;
    }
    return sum;
}

LimitCounts KeptLimits::rows(const ColumnOrder& order, const KeptCombinations& kept, std::uint64_t types,
                             const LineRange& rows)
{
    const WideCount all = WideCount(types) * kept.all().combinations;
    const WideCount ends[2] = {rows.first, rows.first + rows.count};
    if (ends[1] > all)
        throw std::out_of_range("rows beyond the order");
    // The rows before each end: none, all, or `types` rows of each kept
    // combination before an inner one and `rest` of that one.
    LimitCounts before[2];
    struct Inner {
        int end;
        Digits digits;
        std::uint64_t rest;
    };
    std::vector<Inner> inner;
    for (int i = 0; i < 2; ++i) {
        if (ends[i] == all && !all.isZero()) {
            before[i] = WideCount(types) * whole(order);
        } else if (!ends[i].isZero()) {
            const WideCount::Division split = ends[i].divMod(types);
            inner.push_back({i, kept.select(split.quotient), split.remainder});
        }
    }
    for (ColumnSet set = 0; !inner.empty() && set < (ColumnSet{1} << order.size()); ++set) {
        if (!kept.keeps(set) || !occurs(order, set))
            continue;
        const KeywordLimits limits = limitsOf(membersOf(order, set));
        for (const Inner& end : inner) {
            const SetBefore counted = setBefore(kept, set, limits, end.digits);
            before[end.end] = before[end.end] + WideCount(types) * counted.before;
            if (end.rest > 0 && counted.itself)
                before[end.end] = before[end.end] + WideCount(end.rest) * *counted.itself;
        }
    }
    return before[1] - before[0];
}

} // namespace quorlen
