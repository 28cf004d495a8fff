#include "keyword_limits.h"

#include "combination_sequence.h"

namespace quorlen {

LimitCounts countLimitBreaks(const std::vector<PaddedLines>& columns, std::string_view separator)
{
    LineFormat format;
    format.separator = std::string(separator);
    format.lineEnd.clear();
    const CombinationSequence combinations(columns, format);
    LimitCounts counts;
    counts.keywords = combinations.lineCount();
    for (WideCount n; n < combinations.lineCount(); n += WideCount(1)) {
        const std::string keyword = combinations.lines(n, 1);
        std::uint64_t chars = 0;
        for (char c : keyword)
            chars += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
        std::uint64_t words = 0;
        bool inWord = false;
        for (char c : keyword) {
            const bool blank = c == ' ';
            words += (!blank && !inWord) ? 1 : 0;
            inWord = !blank;
        }
        const bool long80 = chars > 80;
        const bool many = words > 10;
        counts.over80Chars += WideCount(long80 ? 1 : 0);
        counts.over10Words += WideCount(many ? 1 : 0);
        counts.overGoogle += WideCount(long80 || many ? 1 : 0);
        counts.over100Chars += WideCount(chars > 100 ? 1 : 0);
    }
    return counts;
}

} // namespace quorlen
