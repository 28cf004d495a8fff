#include "engine/rows/file_head.h"
#include "tests/engine/support/csv_reader.h"
#include "tests/engine/support/sequence_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quorlen {
namespace {

using namespace testing_support;

const std::string kMicrosoftHeader =
    "Type,Status,Id,Parent Id,Campaign,Ad Group,Client Id,Modified Time,Keyword,Match Type,Bid,Name\r\n"
    "Format Version,,,,,,,,,,,6.0\r\n";

RowFormat microsoft()
{
    RowFormat f;
    f.file = FileFormat::MicrosoftAds;
    f.campaign = "Spring sale";
    f.adGroupColumn = 0;
    return f;
}

// The records after the header rows, as (campaign, ad group), each checked
// to be an Ad Group record that creates one.
std::vector<std::pair<std::string, std::string>> adGroupsCreated(const std::string& head)
{
    const CsvRecords records = readCsv(head);
    std::vector<std::pair<std::string, std::string>> created;
    for (std::size_t r = 2; r < records.size(); ++r) {
        const auto& fields = records[r];
        EXPECT_EQ(fields.size(), records[0].size()) << "record " << r;
        EXPECT_EQ(fields[0], "Ad Group");
        EXPECT_EQ(fields[2], "") << "a new ad group has no Id";
        EXPECT_EQ(fields[3], "") << "it is found by its campaign's name";
        for (std::size_t k = 6; k < fields.size(); ++k)
            EXPECT_EQ(fields[k], "") << "field " << k;
        created.emplace_back(fields[4], fields[5]);
    }
    return created;
}

using Pairs = std::vector<std::pair<std::string, std::string>>;

TEST(FileHeadTest, MicrosoftCreatesEachAdGroupOnceInTheOrderSeen)
{
    const auto columns = paddedColumns({{"shoes", "socks", "shoes", "hats, caps"}, {"red", "blue"}});
    const std::string head = fileHead(columns, microsoft());
    EXPECT_EQ(head, kMicrosoftHeader + "Ad Group,Active,,,Spring sale,shoes,,,,,,\r\n"
                        + "Ad Group,Active,,,Spring sale,socks,,,,,,\r\n"
                        + "Ad Group,Active,,,Spring sale,\"hats, caps\",,,,,,\r\n");
    EXPECT_EQ(adGroupsCreated(head), (Pairs{{"Spring sale", "shoes"}, {"Spring sale", "socks"}, {"Spring sale", "hats, caps"}}));
}

TEST(FileHeadTest, CampaignsFromAColumnGetEveryAdGroup)
{
    const auto columns = paddedColumns({{"g1", "g2"}, {"c1", "c2", "c1"}});
    RowFormat f = microsoft();
    f.campaign.clear();
    f.campaignColumn = 1;
    EXPECT_EQ(adGroupsCreated(fileHead(columns, f)), (Pairs{{"c1", "g1"}, {"c1", "g2"}, {"c2", "g1"}, {"c2", "g2"}}));
    f.adGroupColumn = 1; // one list names both: each line is its own campaign's ad group
    EXPECT_EQ(adGroupsCreated(fileHead(columns, f)), (Pairs{{"c1", "c1"}, {"c2", "c2"}}));
    f.adGroupColumn.reset();
    f.adGroup = "all";
    EXPECT_EQ(adGroupsCreated(fileHead(columns, f)), (Pairs{{"c1", "all"}, {"c2", "all"}}));
}

TEST(FileHeadTest, PausedKeywordsInPausedAdGroupsAndTheFinalUrlColumn)
{
    RowFormat f = microsoft();
    f.status = KeywordStatus::Paused;
    f.finalUrl = "https://example.com";
    const CsvRecords records = readCsv(fileHead(paddedColumns({{"shoes"}}), f));
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].back(), "Final Url");
    EXPECT_EQ(records[1].size(), records[0].size());
    EXPECT_EQ(records[2][1], "Paused");
    EXPECT_EQ(records[2].size(), records[0].size());
}

TEST(FileHeadTest, NoAdGroupRecordsWhereNoneAreCreated)
{
    const auto columns = paddedColumns({{"shoes"}});
    RowFormat existing = microsoft();
    existing.createAdGroups = false;
    EXPECT_EQ(fileHead(columns, existing), kMicrosoftHeader);
    RowFormat campaignNegatives = microsoft();
    campaignNegatives.adGroupColumn.reset();
    campaignNegatives.negative = true;
    campaignNegatives.matches = {MatchType::Exact};
    EXPECT_EQ(fileHead(columns, campaignNegatives), kMicrosoftHeader);
    RowFormat headless = microsoft();
    headless.header = false;
    EXPECT_EQ(fileHead(columns, headless), "");
    RowFormat google = microsoft();
    google.file = FileFormat::GoogleAds;
    EXPECT_EQ(fileHead(columns, google), "Campaign,Ad group,Keyword,Criterion Type\r\n");
    EXPECT_EQ(fileHead(columns, RowFormat{}), "");
}

// The files after the first of a split run: the header rows alone, which
// the first file's head starts with.
TEST(FileHeadTest, LaterFilesHaveTheHeaderRowsAlone)
{
    const auto columns = paddedColumns({{"shoes", "socks"}});
    RowFormat google = microsoft();
    google.file = FileFormat::GoogleAds;
    RowFormat headless = microsoft();
    headless.header = false;
    for (const RowFormat& f : {microsoft(), google, headless, RowFormat{}}) {
        const std::string later = laterFileHead(f);
        EXPECT_TRUE(fileHead(columns, f).starts_with(later)) << later;
        RowFormat noRecords = f;
        noRecords.createAdGroups = false;
        EXPECT_EQ(later, fileHead(columns, noRecords));
    }
    EXPECT_EQ(laterFileHead(microsoft()), kMicrosoftHeader);
}

} // namespace
} // namespace quorlen
