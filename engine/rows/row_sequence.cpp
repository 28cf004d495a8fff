#include "engine/rows/row_sequence.h"

#include "engine/core/block_copy.h"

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
        const std::uint64_t size = starts[i + 1] - begin;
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
        const std::uint64_t size = starts[i + 1] - begin;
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
    const std::size_t blocks = B::count(r.run->longestEntry());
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
    if (!format.header)
        pieces_.header.clear();
    for (const auto& t : pieces_.types)
        paddedEnds_.push_back(t.end + std::string(kLinePadding, '\0'));
    if (format.adGroupColumn) {
        const std::size_t g = *format.adGroupColumn;
        if (g >= columns.size())
            throw FormatError("there is no column " + std::to_string(g + 1) + " to name the ad groups");
        AdGroups a;
        a.column = g;
        a.starts.push_back(0);
        for (std::int32_t i = 0; i < columns[g].count(); ++i) {
            const std::string_view name = columns[g].line(i);
            if (name.empty())
                throw FormatError("column " + std::to_string(g + 1) + " line " + std::to_string(i + 1)
                                  + " is empty: it cannot name an ad group");
            a.bytes += csvField(name);
            a.starts.push_back(a.bytes.size());
        }
        a.bytes.append(kLinePadding, '\0');
        for (std::size_t j = 0; j < g; ++j)
            a.before *= WideCount(static_cast<std::uint64_t>(columns[j].count()));
        adGroups_ = std::move(a);
    }
    if (pieces_.csv && (holdsQuote(columns) || format.line.separator.find('"') != std::string::npos))
        keywords_.emplace(quotedParts(columns), csvQuotedText(format.line.separator), "");
    else
        keywords_.emplace(columns, format.line.separator, "");
    if (pieces_.csv && !keywords_->allEmptyCount().isZero())
        throw FormatError("every keyword list has an empty line, so some keywords would be empty");
    if (adGroups_) {
        const std::size_t g = adGroups_->column;
        adGroups_->all = adGroups_->before * WideCount(adGroups_->starts.back()) * keywords_->after(g);
    }
    for (const auto& t : pieces_.types)
        constantsPerCombination_ += t.lead.size() + t.middle.size() + t.end.size();
    rowCount_ = keywords_->combinationCount() * WideCount(pieces_.types.size());
}

WideCount RowSequence::lineCount() const
{
    return bare_ ? bare_->lineCount() : rowCount_;
}

WideCount RowSequence::adGroupBytesBefore(const WideCount& combination) const
{
    if (!adGroups_)
        return {};
    const AdGroups& a = *adGroups_;
    if (combination == keywords_->combinationCount())
        return a.all;
    // The combinations before this one: whole rounds of the column and of
    // every column after it, then whole steps of its digit, then the rest
    // at its current entry.
    const Digits digits = keywords_->digitsOf(combination);
    WideCount rounds;
    for (std::size_t j = 0; j < a.column; ++j)
        rounds = rounds * WideCount(keywords_->count(j)) + WideCount(digits[j]);
    WideCount rest;
    for (std::size_t j = a.column + 1; j < keywords_->size(); ++j)
        rest += WideCount(digits[j]) * keywords_->after(j);
    const std::uint32_t d = digits[a.column];
    const WideCount& after = keywords_->after(a.column);
    return rounds * WideCount(a.starts.back()) * after + WideCount(a.starts[d]) * after + WideCount(a.length(d)) * rest;
}

// The first `types` rows of one combination.
WideCount RowSequence::rowBytes(const WideCount& combination, std::size_t types) const
{
    std::size_t constants = 0;
    for (std::size_t t = 0; t < types; ++t)
        constants += pieces_.types[t].lead.size() + pieces_.types[t].middle.size() + pieces_.types[t].end.size();
    WideCount variable = keywords_->bytesBefore(combination + WideCount(1)) - keywords_->bytesBefore(combination);
    if (adGroups_)
        variable += WideCount(adGroups_->length(keywords_->digitsOf(combination)[adGroups_->column]));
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
             + WideCount(k) * (keywords_->bytesBefore(combinations) + adGroupBytesBefore(combinations));
    if (split.remainder > 0)
        bytes += rowBytes(combinations, split.remainder);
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
        out = formRows(combination, 1, split.remainder, split.remainder + take, out);
        combination += WideCount(1);
        count -= take;
    }
    if (const std::uint64_t whole = count / k; whole > 0) {
        out = formRows(combination, whole, 0, k, out);
        combination += WideCount(whole);
        count -= whole * k;
    }
    if (count > 0)
        out = formRows(combination, 1, 0, count, out);
    return out;
}

// Rows of match types [fromType, toType) of each of `combinations`
// combinations. Per run of the last column, each type's constants and the
// head are put together once; a row is then that, the last column's part
// (and its ad group when the last column names them) and the type's end.
char* RowSequence::formRows(const WideCount& combination, std::uint64_t combinations, std::size_t fromType,
                            std::size_t toType, char* out) const
{
    const std::size_t types = toType - fromType;
    std::vector<PaddedPiece> leads(types);
    std::vector<PaddedPiece> middles(types);
    const RowPieces::Type* type = pieces_.types.data() + fromType;
    const std::string* ends = paddedEnds_.data() + fromType;
    const bool groupPerRow = adGroups_ && adGroups_->column + 1 == keywords_->size();
    const bool wide = hasWideBlocks();
    return keywords_->forEachStretch(combination, combinations, {}, out, [&](char* at, const CombinationColumns::Stretch& run) {
        const std::string_view head(run.head, run.headSize);
        std::string_view group;
        if (adGroups_ && !groupPerRow) {
            const std::uint32_t d = (*run.digits)[adGroups_->column];
            group = std::string_view(adGroups_->bytes.data() + adGroups_->starts[d], adGroups_->length(d));
        }
        for (std::size_t t = 0; t < types; ++t) {
            if (groupPerRow) {
                leads[t].assign({type[t].lead});
                middles[t].assign({type[t].middle, head});
            } else {
                leads[t].assign({type[t].lead, group, type[t].middle, head});
            }
        }
        if (!groupPerRow) {
            const RowRun rows{&run, leads.data(), ends, type, types};
            return wide ? formWideRows(at, rows) : formNarrowRows(at, rows);
        }
        const char* entries = run.bytes();
        const std::uint64_t* starts = run.starts();
        const bool whole = run.keepsSeparators();
        for (std::uint32_t i = run.from; i < run.to; ++i) {
            const std::uint64_t begin = whole ? starts[i] : run.begin(i);
            const std::uint64_t size = starts[i + 1] - begin;
            const char* name = adGroups_->bytes.data() + adGroups_->starts[i];
            const std::size_t nameSize = adGroups_->length(i);
            for (std::size_t t = 0; t < types; ++t) {
                at = copyInBlocks(at, leads[t].data(), leads[t].size());
                at = copyInBlocks(at, name, nameSize);
                at = copyInBlocks(at, middles[t].data(), middles[t].size());
                at = copyInBlocks(at, entries + begin, size);
                at = copyInBlocks(at, ends[t].data(), type[t].end.size());
            }
        }
        return at;
    });
}

} // namespace quorlen
