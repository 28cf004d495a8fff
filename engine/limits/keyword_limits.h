#pragma once

#include "engine/core/mixed_radix.h"
#include "engine/core/padded_lines.h"
#include "engine/core/wide_count.h"
#include "engine/limits/keyword_shape.h"

#include <array>
#include <iosfwd>
#include <string_view>
#include <vector>

namespace quorlen {

// The ad platforms' length limits for a keyword.
inline constexpr int kGoogleAdsMaxChars = 80;
inline constexpr int kGoogleAdsMaxWords = 10;
inline constexpr int kMicrosoftAdsMaxChars = 100;
// Keywords one ad group may hold, the same on both platforms.
inline constexpr int kKeywordsPerAdGroup = 20000;
// Microsoft Advertising: the longest name of an ad group, in characters.
inline constexpr std::size_t kMicrosoftAdsAdGroupChars = 256;

// How many keywords of a selection there are and how many break each limit.
struct LimitCounts {
    WideCount keywords;
    WideCount over80Chars;  // Google Ads: more than 80 characters
    WideCount over10Words;  // Google Ads: more than 10 words
    WideCount overGoogle;   // breaking either Google Ads limit
    WideCount over100Chars; // Microsoft Advertising: more than 100 characters
    WideCount refusedByGoogle; // holding a character Google Ads refuses in keywords
    WideCount breakingAny;     // breaking any of the above: too long, too many words or a refused character

    friend bool operator==(const LimitCounts&, const LimitCounts&) = default;
    // Counts of stretches add and subtract field by field; a count of rows
    // repeated `times` scales every field.
    friend LimitCounts operator+(const LimitCounts& a, const LimitCounts& b);
    friend LimitCounts operator-(const LimitCounts& a, const LimitCounts& b);
    friend LimitCounts operator*(const WideCount& times, const LimitCounts& c);
};

std::ostream& operator<<(std::ostream& out, const LimitCounts& counts);

// Counts the keywords of a combination run that break the length limits,
// exactly and without forming them. The run is every combination of one
// line from each column, the first column slowest; a keyword is its
// non-empty parts joined with the separator. Construction reads each line
// once and builds, for every column, a table of the limit breaks among the
// combinations of the columns after it by the shape of what comes before
// (a few thousand shapes, see KeywordShape); a count then takes the lines
// before the selection's ends digit by digit in the mixed radix, as
// CombinationSequence::bytesBefore does, at most one pass over each column.
class KeywordLimits {
public:
    // At most five columns, each with at least one line (std::invalid_argument
    // otherwise). With none, the run is one empty keyword.
    KeywordLimits(const std::vector<PaddedLines>& columns, std::string_view separator);

    WideCount keywordCount() const { return keywordCount_; }

    // The keywords [first, first + count) of the run; std::out_of_range when
    // they reach past its end.
    LimitCounts counts(const WideCount& first, const WideCount& count) const;
    LimitCounts counts() const { return countsBefore(keywordCount_); }

private:
    struct Column {
        std::vector<KeywordShape> lines;
        // By the shape of a keyword's parts up to and including this column
        // (indexed as in the source): the combinations of the columns after
        // it and how many of the keywords they complete break each limit.
        std::vector<LimitCounts> after;
    };

    Digits digitsOf(const WideCount& n) const;
    LimitCounts countsBefore(const WideCount& n) const;

    std::vector<Column> columns_;
    KeywordShape separator_;
    WideCount keywordCount_{1};
};

// The whole run, and the keywords [first, first + count) of it, for callers
// that count once.
LimitCounts countLimitBreaks(const std::vector<PaddedLines>& columns, std::string_view separator);
LimitCounts countLimitBreaks(const std::vector<PaddedLines>& columns, std::string_view separator,
                             const WideCount& first, const WideCount& count);

} // namespace quorlen
