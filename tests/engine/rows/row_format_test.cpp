#include "engine/rows/row_format.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace quorlen {
namespace {

RowFormat formatOf(FileFormat file, std::string campaign, bool negative = false, std::vector<MatchType> matches = {})
{
    RowFormat f;
    f.file = file;
    f.campaign = std::move(campaign);
    f.negative = negative;
    f.matches = std::move(matches);
    return f;
}

RowFormat framed(RowFormat f)
{
    f.line.prefix = "<";
    return f;
}

RowFormat inAdGroup(RowFormat f, std::string name)
{
    f.adGroup = std::move(name);
    return f;
}

RowFormat groupsFromColumn(RowFormat f)
{
    f.adGroupColumn = 0;
    return f;
}

RowFormat campaignsFromColumn(RowFormat f)
{
    f.campaignColumn = 1;
    return f;
}

RowFormat bidding(RowFormat f, std::string bid, std::string url = {})
{
    f.bid = std::move(bid);
    f.finalUrl = std::move(url);
    return f;
}

RowFormat paused(RowFormat f)
{
    f.status = KeywordStatus::Paused;
    return f;
}

// A format that breaks several rules is always refused for the first of
// them, so every front end tells the same one.
TEST(RowFormatProblemTest, TheFirstProblemIsTheOneTold)
{
    using enum FormatProblem;
    using enum FileFormat;
    const MatchType broad = MatchType::Broad, phrase = MatchType::Phrase, exact = MatchType::Exact;
    struct Case {
        const char* name;
        RowFormat format;
        std::optional<FormatProblem> problem;
    };
    const std::vector<Case> cases{
        {"BareLinesTakeAFrame", framed(formatOf(Lines, "")), std::nullopt},
        {"FrameBeforeCampaignInLines", framed(formatOf(Lines, "c", false, {exact})), PrefixWithMatchTypes},
        {"FrameOnNegativeLines", framed(formatOf(Lines, "", true)), PrefixWithMatchTypes},
        {"CampaignInLinesBeforeATypeTwice", formatOf(Lines, "c", false, {exact, exact}), CampaignInLines},
        {"AdGroupColumnInLines", groupsFromColumn(formatOf(Lines, "", false, {exact})), CampaignInLines},
        {"CampaignColumnInLines", campaignsFromColumn(formatOf(Lines, "", false, {exact})), CampaignInLines},
        {"StatusInLines", paused(formatOf(Lines, "", false, {exact})), ValuesInLines},
        {"ValuesInBareLines", bidding(formatOf(Lines, ""), "1"), ValuesInLines},
        {"FrameBeforeCampaignInAFile", framed(formatOf(GoogleAds, "")), PrefixInAFile},
        {"CampaignBeforeAdGroup", formatOf(MicrosoftAds, ""), NoCampaign},
        {"CampaignFromAColumn", inAdGroup(campaignsFromColumn(formatOf(GoogleAds, "")), "g"), std::nullopt},
        {"CampaignNameAndColumnBeforeAdGroup", campaignsFromColumn(formatOf(GoogleAds, "c")), CampaignNameAndColumn},
        {"NameAndColumnBeforeBroadNegative", groupsFromColumn(inAdGroup(formatOf(MicrosoftAds, "c", true), "g")),
         AdGroupNameAndColumn},
        {"AdGroupBeforeATypeTwice", formatOf(GoogleAds, "c", false, {phrase, phrase}), NoAdGroup},
        {"ValuesOnNegativesBeforeTheirForm", bidding(formatOf(GoogleAds, "c", true), "x", "ftp://"), ValuesOnNegatives},
        {"StatusOnNegatives", paused(formatOf(MicrosoftAds, "c", true, {exact})), ValuesOnNegatives},
        {"BidBeforeUrl", bidding(inAdGroup(formatOf(GoogleAds, "c"), "g"), "1.234", "ftp://x"), BidRefused},
        {"UrlBeforeATypeTwice", bidding(inAdGroup(formatOf(MicrosoftAds, "c", false, {exact, exact}), "g"), "2", "x"),
         FinalUrlRefused},
        {"ValuesOnPositives", paused(bidding(inAdGroup(formatOf(MicrosoftAds, "c"), "g"), "0.75", "https://a.example/")),
         std::nullopt},
        {"TypeTwiceBeforeBroadNegative", formatOf(MicrosoftAds, "c", true, {exact, exact, broad}), MatchTypeTwice},
        {"MicrosoftNegativesDefaultToBroad", formatOf(MicrosoftAds, "c", true), BroadNegativeInMicrosoft},
        {"CampaignNegativesNeedNoAdGroup", formatOf(GoogleAds, "c", true), std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatProblem(c.format), c.problem) << c.name;
        if (writesBareLines(c.format))
            continue;
        if (!c.problem) {
            EXPECT_NO_THROW(rowPieces(c.format)) << c.name;
            continue;
        }
        try {
            rowPieces(c.format);
            ADD_FAILURE() << c.name << ": no FormatError";
        } catch (const FormatError& e) {
            EXPECT_EQ(e.what(), formatProblemText(*c.problem, c.format)) << c.name;
        }
    }
}

} // namespace
} // namespace quorlen
