#include "engine/rows/row_sequence.h"
#include "tests/engine/support/row_reference.h"
#include "tests/engine/support/sequence_reference.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace quorlen {
namespace {

using namespace testing_support;

// ---- A small CSV reader (RFC 4180) ----

std::vector<std::vector<std::string>> readCsv(const std::string& bytes)
{
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> record;
    std::string field;
    bool quoted = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (quoted) {
            if (c == '"' && i + 1 < bytes.size() && bytes[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            record.push_back(field);
            field.clear();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
            record.push_back(field);
            field.clear();
            records.push_back(record);
            record.clear();
        } else {
            field += c;
        }
    }
    return records;
}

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
    RowFormat lines;
    lines.negative = true;
    out.push_back({"LinesNegativeNoColumn", {}, lines});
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

TEST_P(RowFileTest, ReadsBackAsTheIntendedFields)
{
    const Case& c = GetParam();
    const Reference ref = reference(c.columns, c.format);
    const RowSequence sequence(paddedColumns(c.columns), c.format);
    auto records = readCsv(sequence.lines(0, sequence.lineCount().low64()));
    const std::size_t headerRows = !c.format.header ? 0 : c.format.file == FileFormat::GoogleAds ? 1 : 2;
    ASSERT_EQ(records.size(), ref.intended.size() + headerRows);
    for (std::size_t r = 0; r < ref.intended.size(); ++r) {
        const auto& fields = records[r + headerRows];
        const Intended& in = ref.intended[r];
        if (c.format.file == FileFormat::GoogleAds) {
            EXPECT_EQ(fields, (std::vector<std::string>{in.campaign, in.adGroup, in.keyword, in.kind})) << "row " << r;
        } else {
            ASSERT_EQ(fields.size(), 12u) << "row " << r;
            EXPECT_EQ(fields[0], in.kind);
            EXPECT_EQ(fields[1], "Active");
            EXPECT_EQ(fields[4], in.campaign);
            EXPECT_EQ(fields[5], in.adGroup);
            EXPECT_EQ(fields[8], in.keyword);
            EXPECT_EQ(fields[9], c.format.matches.empty() ? "Broad" : title(c.format.matches[r % c.format.matches.size()]));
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
