#include "combination_sequence.h"

#include "block_copy.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace quorlen {

CombinationSequence::CombinationSequence(const std::vector<PaddedLines>& columns, const LineFormat& format)
    : format_(format)
{
    if (columns.size() > kMaxColumns)
        throw std::invalid_argument("more than five columns");
    const std::string tail = format_.suffix + format_.lineEnd;
    for (std::size_t j = 0; j < columns.size(); ++j) {
        const PaddedLines& lines = columns[j];
        if (lines.count() <= 0)
            throw std::invalid_argument("a column without lines");
        const bool last = j + 1 == columns.size();
        Column c;
        c.count = static_cast<std::uint32_t>(lines.count());
        c.fixed = last ? tail.size() : 0;
        // One allocation of the exact size: growing step by step would touch
        // every page several times over.
        std::size_t size = kLinePadding;
        for (std::uint32_t i = 0; i < c.count; ++i) {
            const std::size_t length = lines.line(static_cast<std::int32_t>(i)).size();
            size += (length > 0 ? format_.separator.size() + length : 0) + (last ? tail.size() : 0);
        }
        c.bytes.reserve(size);
        c.starts.reserve(c.count + std::size_t{1});
        c.starts.push_back(0);
        for (std::uint32_t i = 0; i < c.count; ++i) {
            const std::string_view line = lines.line(static_cast<std::int32_t>(i));
            if (line.empty()) {
                c.empties.push_back(i);
            } else {
                c.bytes += format_.separator;
                c.bytes += line;
            }
            if (last)
                c.bytes += tail;
            c.starts.push_back(c.bytes.size());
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
    if (!columns_.empty())
        lineCount_ = WideCount(columns_.front().count) * columns_.front().after;
}

std::uint64_t CombinationSequence::Column::emptiesBefore(std::uint32_t i) const
{
    return static_cast<std::uint64_t>(std::lower_bound(empties.begin(), empties.end(), i) - empties.begin());
}

WideCount CombinationSequence::bytesBefore(const WideCount& n) const
{
    if (n > lineCount_)
        throw std::out_of_range("line beyond the sequence");
    const WideCount prefix(format_.prefix.size());
    const WideCount separator(format_.separator.size());
    if (columns_.empty())
        return n * WideCount(format_.prefix.size() + format_.suffix.size() + format_.lineEnd.size());

    // Lines before n: for each column, those that share n's digits before it
    // and have a smaller digit in it, with every column after it free.
    const bool whole = n == lineCount_;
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
            // Each line with a non-empty part stored one separator too many:
            // its first non-empty part has none before it (separatorBefore).
            bytes += prefix * lines + stored - separator * (lines - allEmpty);
        }
        if (whole)
            break;
        fixedStored += WideCount(c.stored(d));
        fixedEmpty = fixedEmpty && c.isEmpty(d);
    }
    return bytes;
}

CombinationSequence::Digits CombinationSequence::digitsOf(const WideCount& n) const
{
    Digits digits{};
    WideCount rest = n;
    for (std::size_t j = columns_.size(); j-- > 0;) {
        const WideCount::Division d = rest.divMod(columns_[j].count);
        digits[j] = static_cast<std::uint32_t>(d.remainder);
        rest = d.quotient;
    }
    return digits;
}

char* CombinationSequence::formHeadless(std::uint64_t count, char* out) const
{
    for (std::uint64_t i = 0; i < count; ++i) {
        for (const std::string* part : {&format_.prefix, &format_.suffix, &format_.lineEnd}) {
            std::memcpy(out, part->data(), part->size());
            out += part->size();
        }
    }
    return out;
}

char* CombinationSequence::form(const WideCount& first, std::uint64_t count, char* out) const
{
    if (count == 0)
        return out;
    if (first + WideCount(count) > lineCount_)
        throw std::out_of_range("lines beyond the sequence");
    if (columns_.empty())
        return formHeadless(count, out);

    const std::size_t k = columns_.size();
    Digits digits = digitsOf(first);

    // The head: prefix, then the parts of every column but the last; ends[j]
    // is where column j's part ends, empty[j] whether all parts up to it are.
    const std::size_t separator = format_.separator.size();
    std::string head(format_.prefix.size() + kLinePadding, '\0');
    std::memcpy(head.data(), format_.prefix.data(), format_.prefix.size());
    std::array<std::size_t, kMaxColumns> ends{};
    std::array<bool, kMaxColumns> empty{};
    const auto rebuildFrom = [&](std::size_t from) {
        for (std::size_t j = from; j + 1 < k; ++j) {
            const Column& c = columns_[j];
            const std::size_t at = j == 0 ? format_.prefix.size() : ends[j - 1];
            const bool emptyBefore = j == 0 || empty[j - 1];
            std::size_t begin = c.starts[digits[j]];
            const std::size_t end = c.starts[digits[j] + 1];
            const bool emptyPart = end == begin;
            if (!emptyPart && !separatorBefore(emptyBefore, emptyPart))
                begin += separator; // drop the stored one
            if (head.size() < at + (end - begin) + kLinePadding)
                head.resize(2 * (at + (end - begin) + kLinePadding));
            copyInBlocks(head.data() + at, c.bytes.data() + begin, end - begin);
            ends[j] = at + (end - begin);
            empty[j] = emptyBefore && emptyPart;
        }
    };
    rebuildFrom(0);

    const Column& last = columns_[k - 1];
    const char* entries = last.bytes.data();
    const std::uint64_t* starts = last.starts.data();
    for (;;) {
        const char* h = head.data();
        const std::size_t headSize = k == 1 ? format_.prefix.size() : ends[k - 2];
        const bool headEmpty = k == 1 || empty[k - 2];
        const std::uint32_t from = digits[k - 1];
        const std::uint64_t run = std::min<std::uint64_t>(last.count - from, count);
        const std::uint32_t to = from + static_cast<std::uint32_t>(run);
        if (separatorBefore(headEmpty, false) || separator == 0) {
            for (std::uint32_t i = from; i < to; ++i) {
                out = copyInBlocks(out, h, headSize);
                out = copyInBlocks(out, entries + starts[i], starts[i + 1] - starts[i]);
            }
        } else {
            // Nothing non-empty before: a line drops its separator.
            for (std::uint32_t i = from; i < to; ++i) {
                out = copyInBlocks(out, h, headSize);
                std::uint64_t begin = starts[i];
                if (starts[i + 1] - begin > last.fixed)
                    begin += separator;
                out = copyInBlocks(out, entries + begin, starts[i + 1] - begin);
            }
        }
        count -= run;
        if (count == 0)
            return out;
        digits[k - 1] = 0;
        std::size_t j = k - 2; // k > 1 here: one column has no lines left over
        while (++digits[j] == columns_[j].count) {
            digits[j] = 0;
            --j;
        }
        rebuildFrom(j);
    }
}

std::string CombinationSequence::lines(const WideCount& first, std::uint64_t count) const
{
    const WideCount size = bytesOf({first, WideCount(count)});
    if (!size.fitsIn64())
        throw std::length_error("lines too large to hold");
    std::string out(size.low64() + kLinePadding, '\0');
    char* end = form(first, count, out.data());
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}

} // namespace quorlen
