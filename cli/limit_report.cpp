#include "limit_report.h"

namespace quorlen::cli {

std::string limitReport(const LimitCounts& rows)
{
    return "rows: " + rows.keywords.toString() + "\n"
           + "Google Ads, over 80 characters: " + rows.over80Chars.toString() + "\n"
           + "Google Ads, over 10 words: " + rows.over10Words.toString() + "\n"
           + "Google Ads, breaking either: " + rows.overGoogle.toString() + "\n"
           + "Microsoft Advertising, over 100 characters: " + rows.over100Chars.toString() + "\n";
}

} // namespace quorlen::cli
