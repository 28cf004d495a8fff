#include "engine/rows/row_sequence.h"
#include "tests/engine/support/csv_reader.h"
#include "tests/engine/support/row_reference.h"
#include "tests/engine/support/sequence_reference.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorlen {
namespace {

using namespace testing_support;

// ---- The cases: formats x match types x negatives x ad group sources ----

enum class GroupSource { None, Fixed, FirstColumn, LastColumn };

struct Case {
    std::string name;
    std::vector<Lines> columns;
    RowFormat format;
};

const std::vector<Lines>& tidyColumns()
{
    // Commas, quotes and empty lines in the keywords; no empty line in the
    // first or last column, which may name ad groups.
    static const std::vector<Lines> c{{"red", "blue, green", "say \"hi\""}, {"", "car"}, {"x,y", "z"}};
    return c;
}

std::vector<Case> validCases()
{
    std::vector<Case> out;
    const std::vector<std::pair<std::string, std::vector<MatchType>>> matchSets{
        {"Default", {}},
        {"Exact", {MatchType::Exact}},
        {"PhraseBroad", {MatchType::Phrase, MatchType::Broad}},
        {"All", {MatchType::Broad, MatchType::Phrase, MatchType::Exact}},
        {"ExactPhrase", {MatchType::Exact, MatchType::Phrase}},
    };
    for (FileFormat file : {FileFormat::Lines, FileFormat::GoogleAds, FileFormat::MicrosoftAds})
        for (const auto& [matchName, matches] : matchSets)
            for (bool negative : {false, true})
                for (GroupSource source :
                     {GroupSource::None, GroupSource::Fixed, GroupSource::FirstColumn, GroupSource::LastColumn}) {
                    RowFormat f;
                    f.file = file;
                    f.matches = matches;
                    f.negative = negative;
                    const bool lines = file == FileFormat::Lines;
                    if (lines && source != GroupSource::None)
                        continue;
                    if (!lines) {
                        f.campaign = "Spring, \"big\" sale";
                        if (source == GroupSource::None && !negative)
                            continue; // positive keywords need an ad group
                        if (file == FileFormat::MicrosoftAds && negative
                            && (matches.empty() || std::find(matches.begin(), matches.end(), MatchType::Broad) != matches.end()))
                            continue; // no broad negatives there
                    }
                    if (source == GroupSource::Fixed)
                        f.adGroup = "Group \"A\", main";
                    if (source == GroupSource::FirstColumn)
                        f.adGroupColumn = 0;
                    if (source == GroupSource::LastColumn)
                        f.adGroupColumn = 2;
                    const char* sourceName[] = {"NoGroup", "FixedGroup", "FirstColumnGroups", "LastColumnGroups"};
                    out.push_back({std::string(nameOf(file) == "lines" ? "Lines" : nameOf(file) == "google-ads" ? "Google" : "Microsoft")
                                       + matchName + (negative ? "Negative" : "Positive") + sourceName[static_cast<int>(source)],
                                   tidyColumns(), f});
                }
    // The odd ones: a separator with a quote, LF ends, no header, one column.
    RowFormat google;
    google.file = FileFormat::GoogleAds;
    google.campaign = "c";
    google.adGroup = "g";
    google.matches = {MatchType::Phrase, MatchType::Exact};
    google.line.separator = "\" ";
    google.line.lineEnd = "\n";
    out.push_back({"GoogleQuoteInSeparatorLf", {{"a", ""}, {"b\"", "c"}}, google});
    google.header = false;
    out.push_back({"GoogleNoHeader", {{"a", ""}, {"b\"", "c"}}, google});
    RowFormat ms;
    ms.file = FileFormat::MicrosoftAds;
    ms.campaign = "c";
    ms.adGroupColumn = 0;
    out.push_back({"MicrosoftOneColumnGroups", {{"shoes", "red, shoes"}}, ms});
    // Keywords whose last part is exactly a 32-byte block with its
    // separator, and longer; rows are formed in blocks of up to 32 bytes.
    RowFormat every = google;
    every.header = true;
    every.line = {};
    every.adGroupColumn = 0;
    every.adGroup.clear();
    every.matches = {MatchType::Broad, MatchType::Phrase, MatchType::Exact};
    out.push_back({"GoogleLongLastParts", {{"a", "b"}, {std::string(31, 'k'), std::string(40, 'l'), "m"}}, every});
    // Campaigns from a column beside ad groups from another, the same or
    // none, wherever the columns stand, with the values a keyword carries.
    struct Named {
        const char* name;
        std::optional<std::size_t> campaigns, groups;
    };
    for (const FileFormat kind : {FileFormat::GoogleAds, FileFormat::MicrosoftAds})
        for (const Named n : {Named{"CampaignsFirstGroupsLast", 0, 2}, Named{"CampaignsLastGroupsFirst", 2, 0},
                              Named{"CampaignsAndGroupsLast", 2, 2}, Named{"CampaignsMiddleGroupFixed", 1, {}},
                              Named{"CampaignsLastGroupFixed", 2, {}}}) {
            RowFormat f;
            f.file = kind;
            f.campaignColumn = n.campaigns;
            f.adGroupColumn = n.groups;
            if (!n.groups)
                f.adGroup = "g";
            f.matches = {MatchType::Exact, MatchType::Phrase};
            f.bid = "1.25";
            f.finalUrl = "https://example.com/a,b?q=\"x\"";
            f.status = KeywordStatus::Paused;
            const std::vector<Lines> columns{{"c1", "c,2", "c1"}, {"m1", "m2"}, {"g1", "g \"2\"", "g1", "g3"}};
            out.push_back({std::string(kind == FileFormat::GoogleAds ? "Google" : "Microsoft") + n.name, columns, f});
        }
    RowFormat values = every;
    values.matches = {MatchType::Broad};
    values.bid = "0.5";
    out.push_back({"GoogleBidOnly", {{"a", "b"}, {"c"}}, values});
    values.file = FileFormat::MicrosoftAds;
    values.status = KeywordStatus::Enabled;
    out.push_back({"MicrosoftBidAndStatus", {{"a", "b"}, {"c"}}, values});
    values.createAdGroups = false;
    out.push_back({"MicrosoftAdGroupsThatExist", {{"a", "b"}, {"c"}}, values});
    return out;
}

class RowSequenceTest : public testing::TestWithParam<Case> {};

TEST_P(RowSequenceTest, EveryStretchAndOffsetMatchesTheReference)
{
    const Case& c = GetParam();
    const Reference ref = reference(c.columns, c.format);
    const RowSequence sequence(paddedColumns(c.columns), c.format);
    ASSERT_EQ(sequence.lineCount(), WideCount(ref.rows.size()));

    std::size_t before = 0;
    for (std::size_t n = 0; n <= ref.rows.size(); ++n) {
        EXPECT_EQ(sequence.bytesBefore(n), WideCount(before)) << "row " << n;
        if (n < ref.rows.size())
            before += ref.rows[n].size();
    }
    for (std::size_t first = 0; first <= ref.rows.size(); ++first)
        for (std::size_t count = 0; first + count <= ref.rows.size(); ++count)
            ASSERT_EQ(sequence.lines(first, count), concat(ref.rows, first, first + count))
                << "rows " << first << " + " << count;
}

std::vector<Case> fileCases()
{
    std::vector<Case> files;
    for (const Case& c : validCases())
        if (c.format.file != FileFormat::Lines)
            files.push_back(c);
    return files;
}

class RowFileTest : public testing::TestWithParam<Case> {};

// Every record read back as a CSV reader sees it, each field under its
// column's name in the header: the keyword rows as intended, and in the
// Microsoft file one Ad Group record per campaign and ad group pair.
TEST_P(RowFileTest, ReadsBackAsTheIntendedFields)
{
    const Case& c = GetParam();
    const RowFormat& f = c.format;
    const Reference ref = reference(c.columns, f);
    const RowSequence sequence(paddedColumns(c.columns), f);
    const CsvRecords records = readCsv(sequence.lines(0, sequence.lineCount().low64()));
    if (!f.header) {
        ASSERT_EQ(records.size(), ref.intended.size());
        return;
    }
    const std::vector<std::string>& header = records.front();
    const auto field = [&](const std::vector<std::string>& record, const std::string& column) {
        const auto at = std::find(header.begin(), header.end(), column);
        EXPECT_NE(at, header.end()) << column;
        EXPECT_EQ(record.size(), header.size());
        const auto i = static_cast<std::size_t>(at - header.begin());
        return i < record.size() ? record[i] : std::string("(missing)");
    };
    const bool microsoft = f.file == FileFormat::MicrosoftAds;
    std::size_t first = 1;
    if (microsoft) {
        EXPECT_EQ(field(records[1], "Type"), "Format Version");
        EXPECT_EQ(field(records[1], "Name"), "6.0");
        first = 2;
        std::vector<std::pair<std::string, std::string>> created;
        for (; first < records.size() && field(records[first], "Type") == "Ad Group"; ++first) {
            EXPECT_EQ(field(records[first], "Status"), f.status == KeywordStatus::Paused ? "Paused" : "Active");
            EXPECT_EQ(field(records[first], "Id"), "");
            created.emplace_back(field(records[first], "Campaign"), field(records[first], "Ad Group"));
        }
        std::vector<std::pair<std::string, std::string>> named;
        for (const Intended& in : ref.intended)
            if (!in.adGroup.empty() && std::find(named.begin(), named.end(), std::pair{in.campaign, in.adGroup}) == named.end())
                named.emplace_back(in.campaign, in.adGroup);
        std::sort(created.begin(), created.end());
        std::sort(named.begin(), named.end());
        EXPECT_EQ(created, f.createAdGroups ? named : decltype(named){});
    }
    ASSERT_EQ(records.size(), first + ref.intended.size());
    for (std::size_t r = 0; r < ref.intended.size(); ++r) {
        const auto& record = records[first + r];
        const Intended& in = ref.intended[r];
        const std::string type = f.matches.empty() ? "Broad" : title(f.matches[r % f.matches.size()]);
        EXPECT_EQ(field(record, "Campaign"), in.campaign) << "row " << r;
        EXPECT_EQ(field(record, microsoft ? "Ad Group" : "Ad group"), in.adGroup) << "row " << r;
        EXPECT_EQ(field(record, "Keyword"), in.keyword) << "row " << r;
        if (microsoft) {
            EXPECT_EQ(field(record, "Type"), in.kind);
            EXPECT_EQ(field(record, "Status"), f.status == KeywordStatus::Paused ? "Paused" : "Active");
            EXPECT_EQ(field(record, "Match Type"), type);
            EXPECT_EQ(field(record, "Bid"), f.bid);
        } else {
            EXPECT_EQ(field(record, "Criterion Type"), in.kind);
            if (!f.bid.empty()) {
                EXPECT_EQ(field(record, "Max CPC"), f.bid);
            }
            if (f.status) {
                EXPECT_EQ(field(record, "Status"), f.status == KeywordStatus::Paused ? "Paused" : "Enabled");
            }
        }
        if (!f.finalUrl.empty()) {
            EXPECT_EQ(field(record, microsoft ? "Final Url" : "Final URL"), f.finalUrl);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RowSequenceTest, testing::ValuesIn(validCases()),
                         [](const testing::TestParamInfo<Case>& row) { return row.param.name; });
INSTANTIATE_TEST_SUITE_P(Files, RowFileTest, testing::ValuesIn(fileCases()),
                         [](const testing::TestParamInfo<Case>& row) { return row.param.name; });

// Bare lines are the combination sequence byte for byte, prefix and suffix
// included.
TEST(RowSequenceBareTest, SameBytesAsTheCombinationSequence)
{
    const std::vector<Lines> columns{{"a", ""}, {"b", "c"}};
    RowFormat f;
    f.line = LineFormat{"+", "<", ">", "\n"};
    const RowSequence rows(paddedColumns(columns), f);
    const CombinationSequence lines(paddedColumns(columns), f.line);
    EXPECT_EQ(rows.lines(0, 4), lines.lines(0, 4));
    EXPECT_EQ(rows.bytesBefore(3), lines.bytesBefore(3));
}

// Counts and offsets stay exact far beyond 64 bits, header included.
TEST(RowSequenceSizeTest, HugeOutputsCountExactly)
{
    std::vector<PaddedLines> columns(5);
    for (auto& c : columns)
        for (int i = 0; i < 10000; ++i)
            c.append("a");
    RowFormat f;
    f.file = FileFormat::GoogleAds;
    f.campaign = "c";
    f.adGroupColumn = 4;
    f.matches = {MatchType::Broad, MatchType::Exact};
    const RowSequence sequence(columns, f);
    EXPECT_EQ(sequence.lineCount().toString(), "200000000000000000000");
    // Rows "c,a,\"a a a a a\",Broad\r\n" (23 bytes) and ...Exact (23 bytes).
    const std::string header = "Campaign,Ad group,Keyword,Criterion Type\r\n";
    EXPECT_EQ(sequence.bytesBefore(sequence.lineCount()), WideCount(header.size()) + *WideCount::parse("4600000000000000000000"));
    const WideCount late = *WideCount::parse("199999999999999999998");
    EXPECT_EQ(sequence.lines(late, 2), "c,a,\"a a a a a\",Broad\r\nc,a,\"a a a a a\",Exact\r\n");
    EXPECT_EQ(sequence.bytesBefore(late), WideCount(header.size()) + *WideCount::parse("4599999999999999999954"));
}

struct Refusal {
    const char* name;
    std::vector<Lines> columns;
    RowFormat format;
    std::string message;
};

RowFormat file(FileFormat f, std::string campaign, std::string group, bool negative = false,
               std::vector<MatchType> matches = {})
{
    RowFormat r;
    r.file = f;
    r.campaign = std::move(campaign);
    r.adGroup = std::move(group);
    r.negative = negative;
    r.matches = std::move(matches);
    return r;
}

RowFormat withColumn(RowFormat f, std::size_t column)
{
    f.adGroupColumn = column;
    return f;
}

RowFormat withPrefix(RowFormat f)
{
    f.line.prefix = "<";
    return f;
}

RowFormat withCampaignColumn(RowFormat f, std::size_t column)
{
    f.campaignColumn = column;
    return f;
}

RowFormat withValues(RowFormat f, std::string bid, std::string url = {})
{
    f.bid = std::move(bid);
    f.finalUrl = std::move(url);
    return f;
}

TEST(RowSequenceRefusalTest, FormatsThatCannotBeWrittenSayWhy)
{
    const std::vector<Lines> two{{"a", "b"}, {"c", "", "d"}};
    const std::vector<Refusal> refusals{
        {"GooglePositiveWithoutGroup", two, file(FileFormat::GoogleAds, "c", ""),
         "the Google Ads file needs an ad group for positive keywords"},
        {"MicrosoftPositiveWithoutGroup", two, file(FileFormat::MicrosoftAds, "c", ""),
         "the Microsoft Advertising file needs an ad group for positive keywords"},
        {"NoCampaign", two, file(FileFormat::GoogleAds, "", "g"), "the Google Ads file needs a campaign"},
        {"MicrosoftBroadNegative", two, file(FileFormat::MicrosoftAds, "c", "g", true, {MatchType::Exact, MatchType::Broad}),
         "Microsoft Advertising takes negative keywords in phrase or exact match only, not broad"},
        {"MicrosoftDefaultIsBroad", two, file(FileFormat::MicrosoftAds, "c", "", true),
         "Microsoft Advertising takes negative keywords in phrase or exact match only, not broad"},
        {"EmptyGroupLine", two, withColumn(file(FileFormat::GoogleAds, "c", ""), 1),
         "column 2 line 2 is empty: it cannot name an ad group"},
        {"NoSuchColumn", two, withColumn(file(FileFormat::GoogleAds, "c", ""), 2),
         "there is no column 3 to name the ad groups"},
        {"NameAndColumn", two, withColumn(file(FileFormat::GoogleAds, "c", "g"), 0),
         "an ad group name and an ad group column exclude each other"},
        {"TwiceTheSameType", two, file(FileFormat::GoogleAds, "c", "g", false, {MatchType::Exact, MatchType::Exact}),
         "the match type exact is listed twice"},
        {"EmptyKeywords", {{"a", ""}, {"", "b"}}, file(FileFormat::GoogleAds, "c", "g"),
         "every keyword list has an empty line, so some keywords would be empty"},
        {"PrefixInAFile", two, withPrefix(file(FileFormat::MicrosoftAds, "c", "g")),
         "the Microsoft Advertising file takes no prefix or suffix"},
        {"PrefixWithMatchTypes", two, withPrefix(file(FileFormat::Lines, "", "", false, {MatchType::Exact})),
         "a prefix or a suffix goes only with plain lines, not with match types"},
        {"CampaignInLines", two, file(FileFormat::Lines, "c", "", false, {MatchType::Exact}),
         "campaigns and ad groups belong to the Google Ads and Microsoft Advertising files"},
        {"CampaignColumnInLines", two, withCampaignColumn(file(FileFormat::Lines, "", "", false, {MatchType::Exact}), 0),
         "campaigns and ad groups belong to the Google Ads and Microsoft Advertising files"},
        {"LinesEmptyKeywords", {{"a", ""}, {"", "b"}}, file(FileFormat::Lines, "", "", false, {MatchType::Exact}),
         "every keyword list has an empty line, so some keywords would be empty"},
        {"LinesWithoutColumns", {}, file(FileFormat::Lines, "", "", true), "no keyword list takes part, so the keyword would be empty"},
        {"CampaignNameAndColumn", two, withCampaignColumn(file(FileFormat::GoogleAds, "c", "g"), 0),
         "a campaign name and a campaign column exclude each other"},
        {"EmptyCampaignLine", two, withCampaignColumn(file(FileFormat::MicrosoftAds, "", "g"), 1),
         "column 2 line 2 is empty: it cannot name a campaign"},
        {"NoCampaignColumn", two, withCampaignColumn(file(FileFormat::GoogleAds, "", "g"), 2),
         "there is no column 3 to name the campaigns"},
        {"BidOnNegatives", two, withValues(file(FileFormat::GoogleAds, "c", "g", true), "1"),
         "negative keywords take no bid, final URL or status"},
        {"BidNotAnAmount", two, withValues(file(FileFormat::MicrosoftAds, "c", "g"), "1,50"),
         "\"1,50\" is not an amount: digits, and at most two after a point, such as 0.75"},
        {"UrlWithoutScheme", two, withValues(file(FileFormat::GoogleAds, "c", "g"), "", "example.com"),
         "a final URL starts with http:// or https://"},
        {"BidInLines", two, withValues(file(FileFormat::Lines, "", "", false, {MatchType::Exact}), "1"),
         "bids, final URLs and statuses belong to the Google Ads and Microsoft Advertising files"},
    };
    for (const Refusal& r : refusals) {
        try {
            const RowSequence sequence(paddedColumns(r.columns), r.format);
            ADD_FAILURE() << r.name << ": no FormatError";
        } catch (const FormatError& e) {
            EXPECT_EQ(std::string(e.what()), r.message) << r.name;
        }
    }
}

TEST(RowFormatNamesTest, NamesGoBothWays)
{
    for (MatchType t : {MatchType::Broad, MatchType::Phrase, MatchType::Exact})
        EXPECT_EQ(matchTypeNamed(nameOf(t)), t);
    for (FileFormat f : {FileFormat::Lines, FileFormat::GoogleAds, FileFormat::MicrosoftAds})
        EXPECT_EQ(fileFormatNamed(nameOf(f)), f);
    EXPECT_EQ(matchTypeNamed("Broad"), std::nullopt);
    EXPECT_EQ(fileFormatNamed("csv"), std::nullopt);
    EXPECT_EQ(csvField("plain text"), "plain text");
    EXPECT_EQ(csvField("a,b"), "\"a,b\"");
    EXPECT_EQ(csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(csvField("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(csvField("cr\r"), "\"cr\r\"");
}

} // namespace
} // namespace quorlen
