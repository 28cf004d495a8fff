#include "engine/limits/keyword_limits.h"

#include <algorithm>
#include <ostream>
#include <stdexcept>

namespace quorlen {

namespace {

static_assert(KeywordShape::kCharCap > kMicrosoftAdsMaxChars && KeywordShape::kCharCap > kGoogleAdsMaxChars
                  && KeywordShape::kWordCap > kGoogleAdsMaxWords,
              "a shape must tell every limit apart");

// The suffix tables count combinations of the columns after the first: at
// most four columns of fewer than 2^31 lines, so below 2^124 and exact in
// 128 bits, which keeps their inner loop to machine multiplications.
// WideCount takes over where the first column joins.
__extension__ using Count = unsigned __int128;

// Shapes are indexed by characters, words and one flag (a prefix of a
// keyword keeps whether it ends in a word, a suffix whether it starts in
// one), the shapes that hold a refused character after all the others. A
// run without such a character needs only the first half: tables sized to
// it keep that common case as fast as counting lengths alone.
constexpr std::size_t kChars = KeywordShape::kCharCap + 1;
constexpr std::size_t kWords = KeywordShape::kWordCap + 1;
constexpr std::size_t kPlainShapes = kChars * kWords * 2;
constexpr std::size_t kShapes = kPlainShapes * 2;
using Tail = std::vector<Count>; // combinations by suffix shape: kPlainShapes or kShapes of them

std::size_t indexOf(const KeywordShape& shape, bool flag)
{
    return (shape.refused ? kPlainShapes : 0) + (std::size_t{shape.chars} * kWords + shape.words) * 2 + (flag ? 1 : 0);
}

std::size_t prefixIndex(const KeywordShape& shape)
{
    return indexOf(shape, shape.endsInWord);
}

std::size_t suffixIndex(const KeywordShape& shape)
{
    return indexOf(shape, shape.startsInWord);
}

KeywordShape shapeAt(std::size_t index, bool startsInWord, bool endsInWord)
{
    KeywordShape shape;
    const std::size_t charsAndWords = index % kPlainShapes / 2;
    shape.chars = static_cast<std::uint8_t>(charsAndWords / kWords);
    shape.words = static_cast<std::uint8_t>(charsAndWords % kWords);
    shape.refused = index >= kPlainShapes;
    shape.startsInWord = startsInWord && !shape.empty();
    shape.endsInWord = endsInWord && !shape.empty();
    return shape;
}

// A suffix's shape keeps how it starts, not how it ends; a prefix's the reverse.
KeywordShape suffixAt(std::size_t index)
{
    return shapeAt(index, index % 2 == 1, false);
}

KeywordShape prefixAt(std::size_t index)
{
    return shapeAt(index, false, index % 2 == 1);
}

struct Breaks {
    Count over80Chars = 0;
    Count over10Words = 0;
    Count overGoogle = 0;
    Count over100Chars = 0;
    Count refused = 0;
    Count any = 0;

    void add(const KeywordShape& keyword, Count count)
    {
        const bool chars80 = keyword.chars > kGoogleAdsMaxChars;
        const bool words10 = keyword.words > kGoogleAdsMaxWords;
        const bool chars100 = keyword.chars > kMicrosoftAdsMaxChars;
        over80Chars += chars80 ? count : 0;
        over10Words += words10 ? count : 0;
        overGoogle += chars80 || words10 ? count : 0;
        over100Chars += chars100 ? count : 0;
        refused += keyword.refused ? count : 0;
        any += chars80 || words10 || chars100 || keyword.refused ? count : 0;
    }
};

static_assert(kMicrosoftAdsMaxChars >= kGoogleAdsMaxChars, "a keyword over 100 characters is over 80 too");

WideCount wide(Count value)
{
    if (value >> 64 == 0)
        return WideCount(static_cast<std::uint64_t>(value));
    const WideCount half(std::uint64_t{1} << 32);
    return WideCount(static_cast<std::uint64_t>(value >> 64)) * half * half
        + WideCount(static_cast<std::uint64_t>(value));
}

LimitCounts wide(const Breaks& breaks, Count keywords)
{
    return {wide(keywords),         wide(breaks.over80Chars), wide(breaks.over10Words), wide(breaks.overGoogle),
            wide(breaks.over100Chars), wide(breaks.refused),     wide(breaks.any)};
}


// at least[kind][c][w]: the non-empty suffixes of one kind (whether they
// hold a refused character, whether they start in a word) with at least c
// characters and w words (capped counts).
class AtLeast {
public:
    static int kind(bool refused, int flag) { return (refused ? 2 : 0) + flag; }

    explicit AtLeast(const Tail& tail)
    {
        const int kinds = tail.size() == kShapes ? 4 : 2;
        sums_.resize(static_cast<std::size_t>(kinds) * (kChars + 1) * (kWords + 1));
        for (int k = 0; k < kinds; ++k) {
            for (std::size_t c = kChars; c-- > 1;) {
                for (std::size_t w = kWords; w-- > 0;) {
                    KeywordShape shape;
                    shape.chars = static_cast<std::uint8_t>(c);
                    shape.words = static_cast<std::uint8_t>(w);
                    shape.refused = k >= 2;
                    at(k, c, w) = tail[indexOf(shape, k % 2 == 1)] + at(k, c + 1, w) + at(k, c, w + 1)
                        - at(k, c + 1, w + 1);
                }
            }
        }
    }

    // Thresholds below 1 character or 0 words ask for no more than any suffix has.
    Count operator()(int kind, int chars, int words) const
    {
        return sums_[slot(kind, static_cast<std::size_t>(std::clamp(chars, 1, static_cast<int>(kChars))),
                          static_cast<std::size_t>(std::clamp(words, 0, static_cast<int>(kWords))))];
    }

private:
    static std::size_t slot(int kind, std::size_t c, std::size_t w)
    {
        return (static_cast<std::size_t>(kind) * (kChars + 1) + c) * (kWords + 1) + w;
    }
    Count& at(int kind, std::size_t c, std::size_t w) { return sums_[slot(kind, c, w)]; }

    std::vector<Count> sums_;
};

// The breaks among the keywords whose suffixes the tail counts, by the shape
// of the prefix before them (as many shapes as the tail has).
std::vector<LimitCounts> breaksAfter(const Tail& tail, const KeywordShape& separator)
{
    const bool refusals = tail.size() == kShapes;
    Count keywords = 0;
    Breaks alone; // with nothing before: the suffix is the keyword
    for (std::size_t q = 0; q < tail.size(); ++q) {
        keywords += tail[q];
        alone.add(suffixAt(q), tail[q]);
    }
    const AtLeast atLeast(tail);
    const Count emptySuffixes = tail[suffixIndex(KeywordShape{})];

    std::vector<LimitCounts> table(tail.size());
    for (std::size_t p = 0; p < table.size(); ++p) {
        const KeywordShape prefix = prefixAt(p);
        if (prefix.empty()) {
            table[p] = wide(alone, keywords);
            continue;
        }
        Breaks breaks;
        breaks.add(prefix, emptySuffixes);
        const KeywordShape joint = joined(prefix, separator);
        for (int flag = 0; flag < 2; ++flag) {
            // The joined keyword's capped counts reach a limit exactly when
            // the suffix's reach these thresholds.
            const int merged = joint.endsInWord && flag == 1 ? 1 : 0;
            const int chars80 = kGoogleAdsMaxChars + 1 - joint.chars;
            const int chars100 = kMicrosoftAdsMaxChars + 1 - joint.chars;
            const int words10 = kGoogleAdsMaxWords + 1 - joint.words + merged;
            for (const bool refused : {false, true}) {
                if (refused && !refusals)
                    break;
                const int k = AtLeast::kind(refused, flag);
                const Count over80 = atLeast(k, chars80, 0);
                const Count over10 = atLeast(k, 0, words10);
                const Count overEither = over80 + over10 - atLeast(k, chars80, words10);
                const Count all = atLeast(k, 1, 0);
                const bool keywordRefused = joint.refused || refused;
                breaks.over80Chars += over80;
                breaks.over10Words += over10;
                breaks.overGoogle += overEither;
                breaks.over100Chars += atLeast(k, chars100, 0);
                breaks.refused += keywordRefused ? all : 0;
                // Over 100 characters is over 80 too, so either Google
                // limit covers every length limit.
                breaks.any += keywordRefused ? all : overEither;
            }
        }
        table[p] = wide(breaks, keywords);
    }
    return table;
}

// The tail with a column's lines put in front of it.
Tail prepended(const std::vector<KeywordShape>& lines, const Tail& tail, const KeywordShape& separator)
{
    // The column's non-empty lines by their whole shape, both flags kept.
    std::vector<std::uint64_t> byShape(tail.size() * 2);
    std::uint64_t empties = 0;
    for (const KeywordShape& line : lines) {
        if (line.empty())
            ++empties;
        else
            ++byShape[indexOf(line, line.startsInWord) * 2 + (line.endsInWord ? 1 : 0)];
    }
    struct Bin {
        KeywordShape shape;
        std::uint64_t count;
    };
    std::vector<Bin> bins;
    for (std::size_t i = 0; i < byShape.size(); ++i) {
        if (byShape[i] != 0)
            bins.push_back({shapeAt(i / 2, i / 2 % 2 == 1, i % 2 == 1), byShape[i]});
    }

    Tail out(tail.size());
    for (std::size_t q = 0; q < tail.size(); ++q) {
        const Count suffixes = tail[q];
        if (suffixes == 0)
            continue;
        out[q] += Count{empties} * suffixes;
        const KeywordShape suffix = suffixAt(q);
        const KeywordShape after = suffix.empty() ? suffix : joined(separator, suffix);
        for (const Bin& bin : bins)
            out[suffixIndex(joined(bin.shape, after))] += Count{bin.count} * suffixes;
    }
    return out;
}

} // namespace

LimitCounts operator+(const LimitCounts& a, const LimitCounts& b)
{
    return {a.keywords + b.keywords,         a.over80Chars + b.over80Chars,         a.over10Words + b.over10Words,
            a.overGoogle + b.overGoogle,     a.over100Chars + b.over100Chars,       a.refusedByGoogle + b.refusedByGoogle,
            a.breakingAny + b.breakingAny};
}

LimitCounts operator-(const LimitCounts& a, const LimitCounts& b)
{
    return {a.keywords - b.keywords,         a.over80Chars - b.over80Chars,         a.over10Words - b.over10Words,
            a.overGoogle - b.overGoogle,     a.over100Chars - b.over100Chars,       a.refusedByGoogle - b.refusedByGoogle,
            a.breakingAny - b.breakingAny};
}

LimitCounts operator*(const WideCount& times, const LimitCounts& c)
{
    return {times * c.keywords,     times * c.over80Chars,     times * c.over10Words, times * c.overGoogle,
            times * c.over100Chars, times * c.refusedByGoogle, times * c.breakingAny};
}

std::ostream& operator<<(std::ostream& out, const LimitCounts& counts)
{
    return out << "{keywords " << counts.keywords.toString() << ", over 80 chars " << counts.over80Chars.toString()
               << ", over 10 words " << counts.over10Words.toString() << ", over Google "
               << counts.overGoogle.toString() << ", over 100 chars " << counts.over100Chars.toString()
               << ", refused by Google " << counts.refusedByGoogle.toString() << ", breaking any "
               << counts.breakingAny.toString() << "}";
}

KeywordLimits::KeywordLimits(const std::vector<PaddedLines>& columns, std::string_view separator)
    : separator_(shapeOf(separator))
{
    if (columns.size() > kMaxColumns)
        throw std::invalid_argument("more than five columns");
    bool refusals = separator_.refused;
    for (const PaddedLines& lines : columns) {
        if (lines.count() <= 0)
            throw std::invalid_argument("a column without lines");
        Column c;
        c.lines.reserve(static_cast<std::size_t>(lines.count()));
        for (std::int32_t i = 0; i < lines.count(); ++i) {
            c.lines.push_back(shapeOf(lines.line(i)));
            refusals = refusals || c.lines.back().refused;
        }
        keywordCount_ *= WideCount(static_cast<std::uint64_t>(lines.count()));
        columns_.push_back(std::move(c));
    }
    Tail tail(refusals ? kShapes : kPlainShapes); // after the last column: one empty suffix
    tail[suffixIndex(KeywordShape{})] = 1;
    for (std::size_t j = columns_.size(); j-- > 0;) {
        columns_[j].after = breaksAfter(tail, separator_);
        if (j > 0)
            tail = prepended(columns_[j].lines, tail, separator_);
    }
}

Digits KeywordLimits::digitsOf(const WideCount& n) const
{
    return quorlen::digitsOf(n, columns_.size(), [&](std::size_t j) { return columns_[j].lines.size(); });
}

LimitCounts KeywordLimits::countsBefore(const WideCount& n) const
{
    if (n > keywordCount_)
        throw std::out_of_range("keywords beyond the run");
    LimitCounts total;
    if (columns_.empty()) {
        total.keywords = n; // the one keyword is empty and breaks nothing
        return total;
    }
    // Keywords before n: for each column, those that share n's digits before
    // it and have a smaller digit in it, with every column after it free.
    const bool whole = n == keywordCount_;
    Digits digits{};
    if (whole)
        digits[0] = static_cast<std::uint32_t>(columns_[0].lines.size());
    else
        digits = digitsOf(n);

    KeywordShape prefix; // the parts of n's digits so far, joined
    std::vector<std::uint64_t> byShape(columns_.front().after.size());
    for (std::size_t j = 0; j < columns_.size(); ++j) {
        const Column& c = columns_[j];
        const std::uint32_t d = digits[j];
        const KeywordShape joint = prefix.empty() ? prefix : joined(prefix, separator_);
        if (d > 0) {
            std::fill(byShape.begin(), byShape.end(), 0);
            for (std::uint32_t i = 0; i < d; ++i) {
                const KeywordShape line = c.lines[i];
                ++byShape[prefixIndex(line.empty() ? prefix : joined(joint, line))];
            }
            for (std::size_t s = 0; s < byShape.size(); ++s) {
                if (byShape[s] != 0)
                    total = total + WideCount(byShape[s]) * c.after[s];
            }
        }
        if (whole)
            break;
        const KeywordShape line = c.lines[d];
        prefix = line.empty() ? prefix : joined(joint, line);
    }
    return total;
}

LimitCounts KeywordLimits::counts(const WideCount& first, const WideCount& count) const
{
    if (first > keywordCount_ || count > keywordCount_ - first)
        throw std::out_of_range("keywords beyond the run");
    return countsBefore(first + count) - countsBefore(first);
}

LimitCounts countLimitBreaks(const std::vector<PaddedLines>& columns, std::string_view separator)
{
    return KeywordLimits(columns, separator).counts();
}

LimitCounts countLimitBreaks(const std::vector<PaddedLines>& columns, std::string_view separator,
                             const WideCount& first, const WideCount& count)
{
    return KeywordLimits(columns, separator).counts(first, count);
}

} // namespace quorlen
