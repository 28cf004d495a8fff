#include "engine/sequence/combination_columns.h"

#include "engine/core/memory_size.h"

#include <algorithm>
#include <stdexcept>

namespace quorlen {

namespace {

// No columns make one combination of no parts, as one column holding one
// empty line does.
std::vector<PaddedLines> oneEmptyLine()
{
    std::vector<PaddedLines> one(1);
    one.front().append("");
    return one;
}

} // namespace

CombinationColumns::CombinationColumns(const std::vector<PaddedLines>& given, std::string_view separator,
                                       std::string_view tail)
    : separator_(separator.size())
{
    if (given.size() > kMaxColumns)
        throw std::invalid_argument("more than five columns");
    const std::vector<PaddedLines> none = given.empty() ? oneEmptyLine() : std::vector<PaddedLines>{};
    const std::vector<PaddedLines>& columns = given.empty() ? none : given;
    for (std::size_t j = 0; j < columns.size(); ++j) {
        const PaddedLines& lines = columns[j];
        if (lines.count() <= 0)
            throw std::invalid_argument("a column without lines");
        const bool isLast = j + 1 == columns.size();
        Column c;
        c.count = static_cast<std::uint32_t>(lines.count());
        c.fixed = isLast ? tail.size() : 0;
        // One allocation of the exact size: growing step by step would touch
        // every page several times over.
        std::size_t size = kLinePadding;
        for (std::uint32_t i = 0; i < c.count; ++i) {
            const std::size_t length = lines.line(static_cast<std::int32_t>(i)).size();
            size += (length > 0 ? separator.size() + length : 0) + c.fixed;
        }
        c.bytes.reserve(size);
        c.starts.reserve(c.count + std::size_t{1});
        c.starts.push_back(0);
        for (std::uint32_t i = 0; i < c.count; ++i) {
            const std::string_view line = lines.line(static_cast<std::int32_t>(i));
            if (line.empty()) {
                c.empties.push_back(i);
            } else {
                c.bytes += separator;
                c.bytes += line;
            }
            if (isLast)
                c.bytes += tail;
            c.starts.push_back(c.bytes.size());
            c.longest = std::max<std::uint64_t>(c.longest, c.stored(i));
        }
        c.bytes.append(kLinePadding, '\0');
        columns_.push_back(std::move(c));
    }
    for (std::size_t j = columns_.size(); j-- > 1;) {
        const Column& next = columns_[j];
        Column& c = columns_[j - 1];
        c.after = WideCount(next.count) * next.after;
        c.storedAfter = WideCount(next.starts.back()) * next.after + WideCount(next.count) * next.storedAfter;
        c.emptyAfter = WideCount(next.empties.size()) * next.emptyAfter;
    }
    combinationCount_ = WideCount(columns_.front().count) * columns_.front().after;
}

std::uint64_t CombinationColumns::Column::emptiesBefore(std::uint32_t i) const
{
    return static_cast<std::uint64_t>(std::lower_bound(empties.begin(), empties.end(), i) - empties.begin());
}

WideCount CombinationColumns::bytesBefore(const WideCount& n) const
{
    if (n > combinationCount_)
        throw std::out_of_range("combination beyond the columns");
    const WideCount separator(separator_);

    // Combinations before n: for each column, those that share n's digits
    // before it and have a smaller digit in it, with every column after it
    // free.
    const bool whole = n == combinationCount_;
    Digits digits{};
    if (whole)
        digits[0] = columns_[0].count;
    else
        digits = digitsOf(n);

    WideCount bytes;
    WideCount fixedStored;
    bool fixedEmpty = true;
    for (std::size_t j = 0; j < columns_.size(); ++j) {
        const Column& c = columns_[j];
        const std::uint32_t d = digits[j];
        if (d > 0) {
            const WideCount lines = WideCount(d) * c.after;
            const WideCount stored = fixedStored * lines + WideCount(c.starts[d]) * c.after + WideCount(d) * c.storedAfter;
            const WideCount allEmpty = fixedEmpty ? WideCount(c.emptiesBefore(d)) * c.emptyAfter : WideCount();
            // Each combination with a non-empty part stored one separator
            // too many: its first non-empty part has none before it.
            bytes += stored - separator * (lines - allEmpty);
        }
        if (whole)
            break;
        fixedStored += WideCount(c.stored(d));
        fixedEmpty = fixedEmpty && c.isEmpty(d);
    }
    return bytes;
}

Digits CombinationColumns::digitsOf(const WideCount& n) const
{
    return quorlen::digitsOf(n, columns_.size(), [&](std::size_t j) { return columns_[j].count; });
}

void CombinationColumns::rebuildHead(Head& head, const Digits& digits, std::size_t from) const
{
    for (std::size_t j = from; j + 1 < columns_.size(); ++j) {
        const Column& c = columns_[j];
        const std::size_t at = j == 0 ? head.leadSize : head.ends[j - 1];
        const bool emptyBefore = j == 0 || head.empty[j - 1];
        std::size_t begin = heldSize(c.starts[digits[j]]);
        const std::size_t end = heldSize(c.starts[digits[j] + 1]);
        const bool emptyPart = end == begin;
        if (!emptyPart && !separatorBefore(emptyBefore, emptyPart))
            begin += separator_; // drop the stored one
        const std::size_t need = at + (end - begin) + kLinePadding;
        if (head.bytes.size() < need) {
            // Doubling spares short heads repeated growth; a long keyword
            // gets exactly its room, so a job holds it at most once more.
            constexpr std::size_t kLong = std::size_t{1} << 20;
            head.bytes.resize(need < kLong ? 2 * need : need);
        }
        copyInBlocks(head.bytes.data() + at, c.bytes.data() + begin, end - begin);
        head.ends[j] = at + (end - begin);
        head.empty[j] = emptyBefore && emptyPart;
    }
}

} // namespace quorlen
