#include "engine/rows/row_sequence.h"

#include "engine/core/block_copy.h"
#include "engine/core/memory_size.h"
#include "engine/rows/file_head.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace quorlen {

namespace {

// The keyword parts as they stand inside a quoted CSV field; copies only
// when some part holds a double quote.
std::vector<PaddedLines> quotedParts(const std::vector<PaddedLines>& columns)
{
    std::vector<PaddedLines> out;
    for (const PaddedLines& lines : columns) {
        PaddedLines quoted;
        for (std::int32_t i = 0; i < lines.count(); ++i)
            quoted.append(csvQuotedText(lines.line(i)));
        out.push_back(std::move(quoted));
    }
    return out;
}

bool holdsQuote(const std::vector<PaddedLines>& columns)
{
    for (const PaddedLines& lines : columns)
        for (std::int32_t i = 0; i < lines.count(); ++i)
            if (lines.line(i).find('"') != std::string_view::npos)
                return true;
    return false;
}

// Bytes with kLinePadding readable bytes after them, for block copies.
class PaddedPiece {
public:
    void assign(std::initializer_list<std::string_view> parts)
    {
        size_ = 0;
        for (const auto part : parts)
            size_ += part.size();
        if (bytes_.size() < size_ + kLinePadding)
            bytes_.resize(2 * (size_ + kLinePadding));
        char* at = bytes_.data();
        for (const auto part : parts)
            at = std::copy(part.begin(), part.end(), at); // an empty part may have no address
    }
    const char* data() const { return bytes_.data(); }
    std::size_t size() const { return size_; }

private:
    std::string bytes_;
    std::size_t size_ = 0;
};

// One run's rows when the ad group is not the last column's: for each
// entry, for each type, the type's lead (constants, ad group, head), the
// entry, the type's end.
struct RowRun {
    const CombinationColumns::Stretch* run;
    const PaddedPiece* leads;
    const std::string* ends;  // padded
    const RowPieces::Type* types;
    std::size_t typeCount;
};

// Any number of types, in plain block copies.
template <bool Whole>
char* formAnyRows(char* at, const RowRun& r)
{
    const CombinationColumns::Stretch& run = *r.run;
    const char* entries = run.bytes();
    const std::uint64_t* starts = run.starts();
    for (std::uint32_t i = run.from; i < run.to; ++i) {
        const std::uint64_t begin = Whole ? starts[i] : run.begin(i);
        const std::size_t size = heldSize(starts[i + 1] - begin);
        for (std::size_t t = 0; t < r.typeCount; ++t) {
            at = copyInBlocks(at, r.leads[t].data(), r.leads[t].size());
            at = copyInBlocks(at, entries + begin, size);
            at = copyInBlocks(at, r.ends[t].data(), r.types[t].end.size());
        }
    }
    return at;
}

// Leads and ends have one size per type, so their block loops repeat the
// same counts; entries vary, so they take a fixed number of blocks
// (EntryBlocks), or a loop when they may be longer than kLinePadding. The
// pieces sit in locals, kept apart from the bytes being written.
template <typename B, std::size_t Types, std::size_t EntryBlocks, bool Whole>
[[gnu::always_inline]] inline char* formRowsOf(char* at, const RowRun& r)
{
    const CombinationColumns::Stretch& run = *r.run;
    const char* entries = run.bytes();
    const std::uint64_t* starts = run.starts();
    const char* leads[Types];
    std::size_t leadSizes[Types];
    const char* ends[Types];
    std::size_t endSizes[Types];
    for (std::size_t t = 0; t < Types; ++t) {
        leads[t] = r.leads[t].data();
        leadSizes[t] = r.leads[t].size();
        ends[t] = r.ends[t].data();
        endSizes[t] = r.types[t].end.size();
    }
    const std::uint32_t to = run.to;
    for (std::uint32_t i = run.from; i < to; ++i) {
        const std::uint64_t begin = Whole ? starts[i] : run.begin(i);
        const std::size_t size = heldSize(starts[i + 1] - begin);
        const char* entry = entries + begin;
        for (std::size_t t = 0; t < Types; ++t) {
            at = B::copyAll(at, leads[t], leadSizes[t]);
            if constexpr (EntryBlocks == 0 && B::size == kLinePadding) {
                at = B::copyAll(at, entry, size);
            } else if constexpr (EntryBlocks == 0) {
                at = copyInBlocks(at, entry, size);
            } else {
                for (std::size_t k = 0; k < EntryBlocks; ++k)
                    B::copy(at + k * B::size, entry + k * B::size);
                at += size;
            }
            at = B::copyAll(at, ends[t], endSizes[t]);
        }
    }
    return at;
}

template <typename B, std::size_t EntryBlocks, bool Whole>
[[gnu::always_inline]] inline char* formRowsFor(char* at, const RowRun& r)
{
    switch (r.typeCount) {
    case 1: return formRowsOf<B, 1, EntryBlocks, Whole>(at, r);
    case 2: return formRowsOf<B, 2, EntryBlocks, Whole>(at, r);
    case 3: return formRowsOf<B, 3, EntryBlocks, Whole>(at, r);
    default: return formAnyRows<Whole>(at, r);
    }
}

template <typename B, bool Whole>
[[gnu::always_inline]] inline char* formRowsIn(char* at, const RowRun& r)
{
    const std::size_t blocks = B::count(heldSize(r.run->longestEntry()));
    if (blocks <= 1)
        return formRowsFor<B, 1, Whole>(at, r);
    if (B::size * 2 <= kLinePadding && blocks == 2)
        return formRowsFor<B, 2, Whole>(at, r);
    return formRowsFor<B, 0, Whole>(at, r);
}

template <typename B>
[[gnu::always_inline]] inline char* formRowRun(char* at, const RowRun& r)
{
    return r.run->keepsSeparators() ? formRowsIn<B, true>(at, r) : formRowsIn<B, false>(at, r);
}

char* formNarrowRows(char* at, const RowRun& r)
{
    return formRowRun<NarrowBlocks>(at, r);
}

[[gnu::target("avx2")]] char* formWideRows(char* at, const RowRun& r)
{
    return formRowRun<WideBlocks>(at, r);
}

} // namespace

RowSequence::RowSequence(const std::vector<PaddedLines>& columns, const RowFormat& format)
{
    if (writesBareLines(format)) {
        bare_.emplace(columns, format.line);
        return;
    }
    pieces_ = rowPieces(format);
    for (const auto& t : pieces_.types)
        paddedEnds_.push_back(t.end + std::string(kLinePadding, '\0'));
    if (format.campaignColumn)
        campaigns_.emplace(columns, *format.campaignColumn, NamedColumn::Names::Campaigns);
    if (format.adGroupColumn)
        adGroups_.emplace(columns, *format.adGroupColumn, NamedColumn::Names::AdGroups);
    pieces_.header = fileHead(columns, format);
    // A keyword row needs a keyword: "" or [] imports as nothing, or as a
    // duplicate of every other empty one.
    if (columns.empty())
        throw FormatError("no keyword list takes part, so the keyword would be empty");
    std::vector<PaddedLines> namedOnly;
    if (namingOnlyPositions(format) != 0) {
        namedOnly = keywordParts(columns, format);
        bool keywordList = false;
        for (std::size_t c = 0; c < columns.size(); ++c)
            keywordList = keywordList || !onlyNames(format, c);
        if (!keywordList)
            throw FormatError("every list only names campaigns or ad groups, so the keyword would be empty");
    }
    const std::vector<PaddedLines>& parts = namedOnly.empty() ? columns : namedOnly;
    if (pieces_.csv && (holdsQuote(parts) || format.line.separator.find('"') != std::string::npos))
        keywords_.emplace(quotedParts(parts), csvQuotedText(format.line.separator), "");
    else
        keywords_.emplace(parts, format.line.separator, "");
    if (!keywords_->allEmptyCount().isZero())
        throw FormatError("every keyword list has an empty line, so some keywords would be empty");
    for (const auto& t : pieces_.types)
        constantsPerCombination_ += t.lead.size() + t.between.size() + t.middle.size() + t.end.size();
    rowCount_ = keywords_->combinationCount() * WideCount(pieces_.types.size());
}

WideCount RowSequence::lineCount() const
{
    return bare_ ? bare_->lineCount() : rowCount_;
}

WideCount RowSequence::nameBytesBefore(const WideCount& combination) const
{
    WideCount bytes;
    if (campaigns_)
        bytes += campaigns_->bytesBefore(*keywords_, combination);
    if (adGroups_)
        bytes += adGroups_->bytesBefore(*keywords_, combination);
    return bytes;
}

// The first `types` rows of one combination.
WideCount RowSequence::rowBytes(const WideCount& combination, std::size_t types) const
{
    std::size_t constants = 0;
    for (std::size_t t = 0; t < types; ++t) {
        const RowPieces::Type& type = pieces_.types[t];
        constants += type.lead.size() + type.between.size() + type.middle.size() + type.end.size();
    }
    WideCount variable = keywords_->bytesBefore(combination + WideCount(1)) - keywords_->bytesBefore(combination);
    const Digits digits = keywords_->digitsOf(combination);
    for (const std::optional<NamedColumn>* names : {&campaigns_, &adGroups_})
        if (*names)
            variable += WideCount((*names)->length(digits[(*names)->column()]));
    return WideCount(constants) + WideCount(types) * variable;
}

WideCount RowSequence::bytesBefore(const WideCount& n) const
{
    if (bare_)
        return bare_->bytesBefore(n);
    if (n > rowCount_)
        throw std::out_of_range("row beyond the sequence");
    const std::uint64_t k = pieces_.types.size();
    const WideCount::Division split = n.divMod(k);
    const WideCount& combinations = split.quotient;
    WideCount bytes = n.isZero() ? WideCount() : WideCount(pieces_.header.size());
    bytes += combinations * WideCount(constantsPerCombination_)
             + WideCount(k) * (keywords_->bytesBefore(combinations) + nameBytesBefore(combinations));
    if (split.remainder > 0)
        bytes += rowBytes(combinations, heldSize(split.remainder));
    return bytes;
}

char* RowSequence::form(const WideCount& first, std::uint64_t count, char* out) const
{
    if (bare_)
        return bare_->form(first, count, out);
    if (first + WideCount(count) > rowCount_)
        throw std::out_of_range("rows beyond the sequence");
    if (count == 0)
        return out;
    if (first.isZero()) {
        std::memcpy(out, pieces_.header.data(), pieces_.header.size());
        out += pieces_.header.size();
    }
    // A combination begun before `first`, the whole ones, one left unfinished.
    const std::uint64_t k = pieces_.types.size();
    const WideCount::Division split = first.divMod(k);
    WideCount combination = split.quotient;
    if (split.remainder > 0) {
        const std::uint64_t take = std::min<std::uint64_t>(k - split.remainder, count);
        out = formRows(combination, 1, heldSize(split.remainder), heldSize(split.remainder + take), out);
        combination += WideCount(1);
        count -= take;
    }
    if (const std::uint64_t whole = count / k; whole > 0) {
        out = formRows(combination, whole, 0, heldSize(k), out);
        combination += WideCount(whole);
        count -= whole * k;
    }
    if (count > 0)
        out = formRows(combination, 1, 0, heldSize(count), out);
    return out;
}

// Rows of match types [fromType, toType) of each of `combinations`
// combinations. Per run of the last column, each type's constants, the
// names that stay the same over the run and the head are put together once;
// a row is then that, the last column's part (and the names it gives when
// the last column names campaigns or ad groups) and the type's end.
char* RowSequence::formRows(const WideCount& combination, std::uint64_t combinations, std::size_t fromType,
                            std::size_t toType, char* out) const
{
    const std::size_t types = toType - fromType;
    std::vector<PaddedPiece> leads(types);
    std::vector<PaddedPiece> middles(types);
    std::vector<PaddedPiece> tails(types);
    const RowPieces::Type* type = pieces_.types.data() + fromType;
    const std::string* ends = paddedEnds_.data() + fromType;
    const auto perRow = [&](const std::optional<NamedColumn>& names) {
        return names && names->column() + 1 == keywords_->size() ? &*names : nullptr;
    };
    const NamedColumn* campaignPerRow = perRow(campaigns_);
    const NamedColumn* groupPerRow = perRow(adGroups_);
    // The names a row gives from its last part, in row order.
    const NamedColumn* first = campaignPerRow ? campaignPerRow : groupPerRow;
    const NamedColumn* second = campaignPerRow ? groupPerRow : nullptr;
    const bool wide = hasWideBlocks();
    return keywords_->forEachStretch(combination, combinations, {}, out, [&](char* at, const CombinationColumns::Stretch& run) {
        const std::string_view head(run.head, run.headSize);
        const auto named = [&](const std::optional<NamedColumn>& names, const NamedColumn* rowByRow) {
            return names && !rowByRow ? names->entry((*run.digits)[names->column()]) : std::string_view();
        };
        const std::string_view campaign = named(campaigns_, campaignPerRow);
        const std::string_view group = named(adGroups_, groupPerRow);
        if (!first) {
            for (std::size_t t = 0; t < types; ++t)
                leads[t].assign({type[t].lead, campaign, type[t].between, group, type[t].middle, head});
            const RowRun rows{&run, leads.data(), ends, type, types};
            return wide ? formWideRows(at, rows) : formNarrowRows(at, rows);
        }
        for (std::size_t t = 0; t < types; ++t) {
            if (!campaignPerRow) {
                leads[t].assign({type[t].lead, campaign, type[t].between});
                middles[t].assign({type[t].middle, head});
            } else if (!groupPerRow) {
                leads[t].assign({type[t].lead});
                middles[t].assign({type[t].between, group, type[t].middle, head});
            } else {
                leads[t].assign({type[t].lead});
                middles[t].assign({type[t].between});
                tails[t].assign({type[t].middle, head});
            }
        }
        const char* entries = run.bytes();
        const std::uint64_t* starts = run.starts();
        const bool whole = run.keepsSeparators();
        for (std::uint32_t i = run.from; i < run.to; ++i) {
            const std::uint64_t begin = whole ? starts[i] : run.begin(i);
            const std::size_t size = heldSize(starts[i + 1] - begin);
            for (std::size_t t = 0; t < types; ++t) {
                at = copyInBlocks(at, leads[t].data(), leads[t].size());
                at = copyInBlocks(at, first->data(i), heldSize(first->length(i)));
                at = copyInBlocks(at, middles[t].data(), middles[t].size());
                if (second) {
                    at = copyInBlocks(at, second->data(i), heldSize(second->length(i)));
                    at = copyInBlocks(at, tails[t].data(), tails[t].size());
                }
                at = copyInBlocks(at, entries + begin, size);
                at = copyInBlocks(at, ends[t].data(), type[t].end.size());
            }
        }
        return at;
    });
}

} // namespace quorlen
