#include "engine/limits/keyword_shape.h"
#include "engine/rows/refused_text.h"
#include "tests/engine/support/limit_reference.h"
#include "tests/engine/support/sequence_reference.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorlen {

void PrintTo(const RefusedText& r, std::ostream* out)
{
    *out << "{source " << static_cast<int>(r.source) << ", column " << r.column << ", line " << r.line << ", "
         << r.character << ", " << r.reason << (r.notation ? ", notation" : "") << "}";
}

namespace {

using testing_support::Lines;
using testing_support::paddedColumns;
using Source = RefusedText::Source;

RowFormat file(FileFormat kind, std::string campaign = "c", std::string group = "g")
{
    RowFormat f;
    f.file = kind;
    f.campaign = std::move(campaign);
    f.adGroup = std::move(group);
    return f;
}

RowFormat google(std::string campaign = "c", std::string group = "g")
{
    return file(FileFormat::GoogleAds, std::move(campaign), std::move(group));
}

RowFormat microsoft(std::string campaign = "c", std::string group = "g")
{
    return file(FileFormat::MicrosoftAds, std::move(campaign), std::move(group));
}

RowFormat lines(std::vector<MatchType> matches)
{
    RowFormat f;
    f.matches = std::move(matches);
    return f;
}

RowFormat named(RowFormat f, std::optional<std::size_t> campaigns, std::optional<std::size_t> groups)
{
    if (campaigns) {
        f.campaign.clear();
        f.campaignColumn = campaigns;
    }
    if (groups) {
        f.adGroup.clear();
        f.adGroupColumn = groups;
    }
    return f;
}

RowFormat separatedBy(RowFormat f, std::string separator)
{
    f.line.separator = std::move(separator);
    return f;
}

std::optional<RefusedText> at(Source source, std::size_t column, std::int32_t line, std::string character,
                              std::string reason)
{
    return RefusedText{source, column, line, std::move(character), std::move(reason)};
}

std::optional<RefusedText> notation(std::size_t column, std::int32_t line, std::string character, std::string reason)
{
    RefusedText r{Source::Line, column, line, std::move(character), std::move(reason)};
    r.notation = true;
    return r;
}

std::string formula(const std::string& what, const std::string& c)
{
    return "would start " + what + " with " + c + ", which a spreadsheet runs as a formula";
}

std::string tooLong(std::size_t chars)
{
    return "is " + std::to_string(chars) + " characters long; Microsoft Advertising takes at most 256 in an ad group's name";
}

using testing_support::times;

std::optional<RefusedText> notUtf8(Source source, std::size_t column, std::int32_t line, std::string byte,
                                   std::size_t place)
{
    return RefusedText{source, column, line, "byte " + byte,
                       "holds byte " + byte + " at byte " + std::to_string(place)
                           + ", which is not UTF-8, as the platforms' files must be",
                       true};
}

struct Case {
    const char* name;
    std::vector<Lines> columns;
    RowFormat format;
    ColumnOrders orders;
    std::optional<RefusedText> refused;
};

class RefusedTextTest : public testing::TestWithParam<Case> {};

TEST_P(RefusedTextTest, FindsTheFirstTextThePlatformOrASpreadsheetWouldTakeWrongly)
{
    const Case& c = GetParam();
    EXPECT_EQ(findRefusedText(paddedColumns(c.columns), c.format, c.orders), c.refused);
}

const auto Given = ColumnOrders::Given;
const auto All = ColumnOrders::All;

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedTextTest,
    testing::Values(
        Case{"GoogleRefusesACommaInAKeyword", {{"red", "blue, green"}}, google(), Given,
             at(Source::Line, 0, 1, "\",\"", "holds \",\", which Google Ads refuses in keywords")},
        Case{"MicrosoftTakesIt", {{"red", "blue, green"}}, microsoft(), Given, std::nullopt},
        Case{"TheFirstLineOfTheFirstColumnWins", {{"ok", "x;y"}, {"(z)"}}, google(), Given,
             at(Source::Line, 0, 1, "\";\"", "holds \";\", which Google Ads refuses in keywords")},
        Case{"AKeywordStartingWithMinus", {{"-free", "a"}}, microsoft(), Given,
             notation(0, 0, "\"-\"", "starts with \"-\", the notation of a negative keyword")},
        Case{"AKeywordStartingWithPlus", {{"a"}, {"b", "+c"}}, google(), All,
             notation(1, 1, "\"+\"", "starts with \"+\", the notation of the broad match modifier")},
        Case{"PhraseNotationInAnyColumn", {{"a"}, {"b", "\"cheap shoes\""}}, microsoft(), Given,
             notation(1, 1, "'\"'", "holds '\"', the notation of phrase match")},
        Case{"ExactNotation", {{"[used shoes]"}}, google(), Given,
             notation(0, 0, "\"[\"", "holds \"[\", the notation of exact match")},
        Case{"AClosingBracketAlone", {{"a", "size 10]"}}, microsoft(), Given,
             notation(0, 1, "\"]\"", "holds \"]\", the notation of exact match")},
        Case{"ModifierInsideIsNoStart", {{"cheap +shoes", "c++"}}, google(), Given, std::nullopt},
        Case{"OtherFormulaStartsStayFormulas", {{"=a"}}, google(), Given,
             at(Source::Line, 0, 0, "\"=\"", formula("a keyword", "\"=\""))},
        Case{"ATab", {{"\tx"}}, microsoft(), Given, at(Source::Line, 0, 0, "a tab", formula("a keyword", "a tab"))},
        Case{"ACarriageReturn", {{"\rx"}}, microsoft(), Given,
             at(Source::Line, 0, 0, "a carriage return", formula("a keyword", "a carriage return"))},
        Case{"TheSecondPartStartsNoKeywordAfterAFullFirst", {{"a", "b"}, {"-x", "=y"}}, microsoft(), Given, std::nullopt},
        Case{"ItStartsOneAfterAnEmptyFirst", {{"a", ""}, {"-x"}}, microsoft(), Given,
             notation(1, 0, "\"-\"", "starts with \"-\", the notation of a negative keyword")},
        Case{"ThirdPartStartsOneOnlyIfBothBeforeCanBeEmpty", {{"a", ""}, {"b"}, {"=x"}}, microsoft(), Given, std::nullopt},
        Case{"ThirdPartAfterTwoEmpties", {{"", "a"}, {"b", ""}, {"=x"}}, microsoft(), Given,
             at(Source::Line, 2, 0, "\"=\"", formula("a keyword", "\"=\""))},
        Case{"EveryOrderPutsEachPartFirst", {{"a", "b"}, {"@x"}}, microsoft(), All,
             at(Source::Line, 1, 0, "\"@\"", formula("a keyword", "\"@\""))},
        Case{"MinusInsideIsFine", {{"t-shirt", "a - b"}}, google(), Given, std::nullopt},
        Case{"CampaignOption", {{"a"}}, microsoft("=HYPERLINK(1)"), Given,
             at(Source::Campaign, 0, 0, "\"=\"", "starts with \"=\", which a spreadsheet runs as a formula")},
        Case{"AdGroupOption", {{"a"}}, google("c", "@group"), Given,
             at(Source::AdGroup, 0, 0, "\"@\"", "starts with \"@\", which a spreadsheet runs as a formula")},
        Case{"NamesKeepEveryOtherCharacter", {{"a"}}, google("Sale, \"big\" (50%)", "a,b;c"), Given, std::nullopt},
        Case{"CampaignFromAColumn", {{"a"}, {"shoes", "-sale"}}, named(microsoft(), 1, {}), Given,
             at(Source::Line, 1, 1, "\"-\"", formula("a campaign name", "\"-\""))},
        Case{"AdGroupFromAColumn", {{"a"}, {"shoes", "+sale"}}, named(microsoft(), {}, 1), Given,
             at(Source::Line, 1, 1, "\"+\"", formula("an ad group name", "\"+\""))},
        // Microsoft's ad group names: 256 characters at most, counted as
        // characters ("é" is two bytes), in either file's sense only there.
        Case{"MicrosoftAdGroupOptionAtTheLimit", {{"a"}}, microsoft("c", std::string(128, 'x') + times("\u00E9", 128)),
             Given, std::nullopt},
        Case{"MicrosoftAdGroupOptionPastIt", {{"a"}}, microsoft("c", std::string(257, 'x')), Given,
             at(Source::AdGroup, 0, 0, "", tooLong(257))},
        Case{"MicrosoftAdGroupFromAColumnPastIt", {{"a"}, {"g", std::string(300, 'x')}}, named(microsoft(), {}, 1), Given,
             at(Source::Line, 1, 1, "", tooLong(300))},
        Case{"GoogleTakesLongerAdGroupNames", {{"a"}}, google("c", std::string(300, 'x')), Given, std::nullopt},
        Case{"ANameFromAColumnMayHoldAComma", {{"a,b"}, {"c"}}, named(microsoft(), 0, {}), Given, std::nullopt},
        Case{"RefusedSeparatorBetweenTwoParts", {{"a"}, {"b"}}, separatedBy(google(), ", "), Given,
             at(Source::Separator, 0, 0, "\",\"", "holds \",\", which Google Ads refuses in keywords")},
        Case{"NoSeparatorWithOnePart", {{"a"}, {""}}, separatedBy(google(), ", "), Given, std::nullopt},
        Case{"PhraseLinesRefuseQuotes", {{"a", "say \"hi\""}}, lines({MatchType::Broad, MatchType::Phrase}), Given,
             at(Source::Line, 0, 1, "'\"'", "holds '\"', which marks phrase match in these lines")},
        Case{"ExactLinesRefuseBrackets", {{"a"}, {"b]"}}, lines({MatchType::Exact}), Given,
             at(Source::Line, 1, 0, "\"]\"", "holds \"]\", which marks exact match in these lines")},
        Case{"ExactLinesTakeQuotes", {{"say \"hi\""}}, lines({MatchType::Exact}), Given, std::nullopt},
        Case{"LinesAreNoSpreadsheet", {{"=a", "-b", "a,b"}}, lines({MatchType::Broad}), Given, std::nullopt},
        // Bytes of a legacy encoding, read as they stand, never reach a
        // platform's file, which is UTF-8; lines written as text keep them.
        Case{"Latin1KeywordInGoogle", {{"cafe", "caf\xE9 cr\xE8me"}}, google(), Given,
             notUtf8(Source::Line, 0, 1, "0xE9", 4)},
        Case{"Latin1KeywordInMicrosoft", {{"a"}, {"b", "\xFC" "ber"}}, microsoft(), Given,
             notUtf8(Source::Line, 1, 1, "0xFC", 1)},
        Case{"NotUtf8BeforeAFormula", {{"-caf\xE9"}}, microsoft(), Given, notUtf8(Source::Line, 0, 0, "0xE9", 5)},
        Case{"CutShortSequence", {{"ok \xC3"}}, google(), Given, notUtf8(Source::Line, 0, 0, "0xC3", 4)},
        Case{"OverlongSlash", {{"a\xC0\xAF"}}, google(), Given, notUtf8(Source::Line, 0, 0, "0xC0", 2)},
        Case{"EncodedSurrogate", {{"\xED\xA0\x80"}}, google(), Given, notUtf8(Source::Line, 0, 0, "0xED", 1)},
        Case{"Utf8Passes", {{"caf\u00E9", "\u0448\u0438\u043D\u044B", "\U0001F45F"}}, google(), Given, std::nullopt},
        Case{"Latin1Campaign", {{"a"}}, microsoft("Fr\xFChjahr"), Given, notUtf8(Source::Campaign, 0, 0, "0xFC", 3)},
        Case{"Latin1AdGroup", {{"a"}}, google("c", "Caf\xE9"), Given, notUtf8(Source::AdGroup, 0, 0, "0xE9", 4)},
        Case{"Latin1Separator", {{"a"}, {"b"}}, separatedBy(microsoft(), "\xA0"), Given,
             notUtf8(Source::Separator, 0, 0, "0xA0", 1)},
        Case{"Latin1AdGroupFromAColumn", {{"a"}, {"Caf\xE9"}}, named(microsoft(), {}, 1), Given,
             notUtf8(Source::Line, 1, 0, "0xE9", 4)},
        Case{"MatchTypeLinesKeepTheirBytes", {{"caf\xE9"}}, lines({MatchType::Phrase, MatchType::Exact}), Given,
             std::nullopt},
        Case{"BareLinesKeepTheirBytes", {{"caf\xE9"}}, lines({}), Given, std::nullopt},
        Case{"BareLinesRefuseNothing", {{"\"[=a]\""}}, lines({}), Given, std::nullopt}),
    [](const testing::TestParamInfo<Case>& row) { return std::string(row.param.name); });

// Every character of Google's list is refused in a Google keyword, and none
// in a Microsoft one.
TEST(RefusedTextCharacters, GooglesListAndOnlyInGooglesFile)
{
    for (const char c : kGoogleAdsRefusedChars) {
        const std::vector<PaddedLines> columns = paddedColumns({{"a", std::string("b") + c + "d"}});
        const auto refused = findRefusedText(columns, google(), ColumnOrders::Given);
        ASSERT_TRUE(refused) << c;
        EXPECT_EQ(refused->line, 1) << c;
        EXPECT_EQ(findRefusedText(columns, microsoft(), ColumnOrders::Given), std::nullopt) << c;
    }
}

TEST(RefusalMessage, NamesTheListOrTheOption)
{
    const RefusedText line{Source::Line, 1, 2, "\",\"", "holds \",\", which Google Ads refuses in keywords"};
    EXPECT_EQ(refusalMessage(line), "column 2 line 3: holds \",\", which Google Ads refuses in keywords");
    EXPECT_EQ(refusalMessage(line, {"brands.txt", "products.txt"}),
              "products.txt line 3: holds \",\", which Google Ads refuses in keywords");
    EXPECT_EQ(refusalMessage({Source::Campaign, 0, 0, "\"=\"", "starts with \"=\""}), "the campaign: starts with \"=\"");
    EXPECT_EQ(refusalMessage({Source::AdGroup, 0, 0, "\"+\"", "x"}), "the ad group: x");
    EXPECT_EQ(refusalMessage({Source::Separator, 0, 0, "\";\"", "y"}), "the separator: y");
    // Notation gets the front end's advice; other refusals do not.
    RefusedText marked{Source::Line, 0, 3, "'\"'", "holds '\"', the notation of phrase match"};
    marked.notation = true;
    EXPECT_EQ(refusalMessage(marked, {"brands.txt"}, "remove it"),
              "brands.txt line 4: holds '\"', the notation of phrase match; remove it");
    EXPECT_EQ(refusalMessage(line, {}, "remove it"), "column 2 line 3: holds \",\", which Google Ads refuses in keywords");
}

} // namespace
} // namespace quorlen
