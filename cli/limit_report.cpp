#include "limit_report.h"

namespace quorlen::cli {

std::string limitReport(const LimitCounts& rows, const std::optional<AdGroupSizes>& adGroups)
{
    std::string report = "rows: " + rows.keywords.toString() + "\n"
                         + "Google Ads, over 80 characters: " + rows.over80Chars.toString() + "\n"
                         + "Google Ads, over 10 words: " + rows.over10Words.toString() + "\n"
                         + "Google Ads, breaking either: " + rows.overGoogle.toString() + "\n"
                         + "Microsoft Advertising, over 100 characters: " + rows.over100Chars.toString() + "\n"
                         + "Google Ads, holding a refused character: " + rows.refusedByGoogle.toString() + "\n"
                         + "breaking any limit: " + rowsBreakingAnyLimit(rows, adGroups).toString() + "\n";
    if (adGroups)
        report += "ad groups: " + adGroups->adGroups.toString() + "\n" + "ad groups over "
                  + std::to_string(kKeywordsPerAdGroup) + " keywords: " + adGroups->overLimit.toString() + "\n"
                  + "keywords in the fullest ad group: " + adGroups->largest.toString() + "\n"
                  + "keywords past what their ad groups take: " + adGroups->pastLimit.toString() + "\n";
    return report;
}

std::string repeatedReport(const std::optional<WideCount>& repeated)
{
    return repeated ? "rows repeating a keyword in other case or blanks: " + repeated->toString() + "\n" : std::string();
}

} // namespace quorlen::cli
