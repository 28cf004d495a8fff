// The files' per-keyword values (--bid, --final-url, --status), campaigns
// from a list and the Microsoft file's Ad Group records, read back.

#include "tests/cli/cli_fixture.h"
#include "tests/engine/support/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlen::cli {
namespace {

using testing_support::CsvRecords;
using testing_support::readCsv;

// The lists that name campaigns and ad groups are counted among all LISTs
// given (an empty one takes no part but keeps its number); every record has
// as many fields as the header.
TEST_F(CliTest, KeywordValuesAndNamesFromListsReadBack)
{
    writeFile(dir_ / "empty.txt", "");
    const std::vector<std::string> lists{list("groups", {"g1", "g2"}), "empty.txt", list("campaigns", {"Spring 24's"})};
    const std::vector<std::string> values{"--campaign-column=3", "--ad-group-column=1", "--bid=0.75",
                                          "--final-url=https://example.com/?a=1,2", "--status=paused"};
    struct Case {
        const char* name;
        std::vector<std::string> options;
        CsvRecords records;
    };
    const std::vector<Case> cases{
        {"Google", {"--format=google-ads"},
         {{"Campaign", "Ad group", "Keyword", "Criterion Type", "Max CPC", "Final URL", "Status"},
          {"Spring 24's", "g1", "g1 Spring 24's", "Broad", "0.75", "https://example.com/?a=1,2", "Paused"},
          {"Spring 24's", "g2", "g2 Spring 24's", "Broad", "0.75", "https://example.com/?a=1,2", "Paused"}}},
        {"Microsoft", {"--format=microsoft-ads", "--match=exact"},
         {{"Type", "Status", "Id", "Parent Id", "Campaign", "Ad Group", "Client Id", "Modified Time", "Keyword",
           "Match Type", "Bid", "Name", "Final Url"},
          {"Format Version", "", "", "", "", "", "", "", "", "", "", "6.0", ""},
          {"Ad Group", "Paused", "", "", "Spring 24's", "g1", "", "", "", "", "", "", ""},
          {"Ad Group", "Paused", "", "", "Spring 24's", "g2", "", "", "", "", "", "", ""},
          {"Keyword", "Paused", "", "", "Spring 24's", "g1", "", "", "g1 Spring 24's", "Exact", "0.75", "",
           "https://example.com/?a=1,2"},
          {"Keyword", "Paused", "", "", "Spring 24's", "g2", "", "", "g2 Spring 24's", "Exact", "0.75", "",
           "https://example.com/?a=1,2"}}},
        {"MicrosoftForAdGroupsThatExist", {"--format=microsoft-ads", "--match=exact", "--no-ad-group-records"},
         {{"Type", "Status", "Id", "Parent Id", "Campaign", "Ad Group", "Client Id", "Modified Time", "Keyword",
           "Match Type", "Bid", "Name", "Final Url"},
          {"Format Version", "", "", "", "", "", "", "", "", "", "", "6.0", ""},
          {"Keyword", "Paused", "", "", "Spring 24's", "g1", "", "", "g1 Spring 24's", "Exact", "0.75", "",
           "https://example.com/?a=1,2"},
          {"Keyword", "Paused", "", "", "Spring 24's", "g2", "", "", "g2 Spring 24's", "Exact", "0.75", "",
           "https://example.com/?a=1,2"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        args.insert(args.end(), values.begin(), values.end());
        args.insert(args.end(), {"-o", "out.csv"});
        args.insert(args.end(), lists.begin(), lists.end());
        const Outcome o = run(args);
        ASSERT_EQ(o.code, 0) << c.name << ": " << o.err;
        EXPECT_EQ(o.err, "quorlen-cli: note: empty.txt holds no line and takes no part\n");
        EXPECT_EQ(readCsv(readFile(dir_ / "out.csv")), c.records) << c.name;
    }
}

} // namespace
} // namespace quorlen::cli
