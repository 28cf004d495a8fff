// Rows for the ad platforms: match types, the two files, their usage
// errors and the lists that cannot make rows.

#include "tests/cli/cli_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quorlen::cli {
namespace {

// Known answers for the match types and the two ad platform files.
TEST_F(CliTest, MatchTypesAndPlatformFiles)
{
    const std::string brands = list("brands", {"acme", "big, \"best\""});
    const std::string items = list("items", {"", "shoes"});
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"PhraseThenExact", {"--match=phrase,exact", "--line-end=lf"},
         "\"acme\"\n[acme]\n\"acme shoes\"\n[acme shoes]\n\"big, \"best\"\"\n[big, \"best\"]\n"
         "\"big, \"best\" shoes\"\n[big, \"best\" shoes]\n"},
        {"NegativeBroad", {"--negative", "--separator=+"},
         "-acme\r\n-acme+shoes\r\n-big, \"best\"\r\n-big, \"best\"+shoes\r\n"},
        {"GoogleGroupsFromTheFirstList", {"--format=google-ads", "--campaign=Spring, 2024", "--ad-group-column=1"},
         "Campaign,Ad group,Keyword,Criterion Type\r\n"
         "\"Spring, 2024\",acme,\"acme\",Broad\r\n"
         "\"Spring, 2024\",acme,\"acme shoes\",Broad\r\n"
         "\"Spring, 2024\",\"big, \"\"best\"\"\",\"big, \"\"best\"\"\",Broad\r\n"
         "\"Spring, 2024\",\"big, \"\"best\"\"\",\"big, \"\"best\"\" shoes\",Broad\r\n"},
        {"GoogleCampaignNegatives", {"--format=google-ads", "--campaign=C", "--negative", "--match=exact", "--no-header", "--line-end=lf"},
         "C,,\"acme\",Campaign Negative Exact\nC,,\"acme shoes\",Campaign Negative Exact\n"
         "C,,\"big, \"\"best\"\"\",Campaign Negative Exact\nC,,\"big, \"\"best\"\" shoes\",Campaign Negative Exact\n"},
        {"MicrosoftAdGroupNegatives", {"--format=microsoft-ads", "--campaign=C", "--ad-group=G", "--negative", "--match=phrase", "--line-end=lf"},
         "Type,Status,Id,Parent Id,Campaign,Ad Group,Client Id,Modified Time,Keyword,Match Type,Bid,Name\n"
         "Format Version,,,,,,,,,,,6.0\n"
         "Ad Group,Active,,,C,G,,,,,,\n"
         "Ad Group Negative Keyword,Active,,,C,G,,,\"acme\",Phrase,,\n"
         "Ad Group Negative Keyword,Active,,,C,G,,,\"acme shoes\",Phrase,,\n"
         "Ad Group Negative Keyword,Active,,,C,G,,,\"big, \"\"best\"\"\",Phrase,,\n"
         "Ad Group Negative Keyword,Active,,,C,G,,,\"big, \"\"best\"\" shoes\",Phrase,,\n"},
    };
    for (const Case& c : cases) {
        for (const char* jobs : {"--jobs=1", "--jobs=3"}) {
            std::vector<std::string> args = c.options;
            args.push_back(jobs);
            args.push_back(brands);
            args.push_back(items);
            const Outcome o = run(args);
            EXPECT_EQ(o.code, 0) << c.name << o.err;
            EXPECT_EQ(o.out, c.expected) << c.name;
        }
    }
}

// Sizes, parts, skips and limits count rows, the header belongs to the
// first one, and the pieces of a split run put together are the whole file.
TEST_F(CliTest, RowsSplitLikeLines)
{
    const std::vector<std::string> files{list("1", {"a,b", "c", "d"}), list("2", {"", "x", "y\"z"}), list("3", {"1", "22"})};
    const std::vector<std::string> format{"--format=google-ads", "--campaign=C", "--ad-group-column=1",
                                          "--match=broad,phrase,exact"};
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = format;
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), files.begin(), files.end());
        return run(args);
    };
    const std::string whole = with({}).out;
    const std::string header = "Campaign,Ad group,Keyword,Criterion Type\r\n";
    ASSERT_TRUE(whole.starts_with(header));
    EXPECT_EQ(with({"--count"}).out, "54\n");
    EXPECT_EQ(with({"--size"}).out, std::to_string(whole.size()) + "\n");
    for (const std::string parts : {"2", "5", "54", "60"}) {
        std::string joined;
        for (std::size_t k = 1; k <= std::stoul(parts); ++k) {
            const std::string part = "--part=" + std::to_string(k) + "/" + parts;
            const std::string out = with({part, "--jobs=2"}).out;
            EXPECT_EQ(with({part, "--size"}).out, std::to_string(out.size()) + "\n") << part;
            // Only the part that holds the first row (an empty part may come first).
            EXPECT_EQ(out.find(header), joined.empty() && !out.empty() ? 0 : std::string::npos) << part;
            joined += out;
        }
        EXPECT_EQ(joined, whole) << parts;
    }
    // A resume: the first rows, then the rest with --skip and --append.
    ASSERT_EQ(with({"--limit=7", "-o", "out.csv"}).code, 0);
    ASSERT_EQ(with({"--skip=7", "--append", "-o", "out.csv"}).code, 0);
    EXPECT_EQ(readFile(dir_ / "out.csv"), whole);
    EXPECT_EQ(with({"--skip=0", "--limit=0", "--size"}).out, "0\n");
    EXPECT_EQ(with({"--limit=1", "--size"}).out, std::to_string(whole.find("\r\n", header.size()) + 2) + "\n");
    EXPECT_EQ(with({"--no-header"}).out, whole.substr(header.size()));
}

TEST_F(CliTest, RowOptionUsageErrorsExitTwo)
{
    const std::string a = list("a", {"a"});
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--format=csv", a}, "invalid value for --format: 'csv' (lines, google-ads or microsoft-ads)"},
        {{"--match=broad,wide", a}, "invalid value for --match: 'broad,wide' (a comma list of broad, phrase and exact)"},
        {{"--match=", a}, "invalid value for --match: '' (a comma list of broad, phrase and exact)"},
        {{"--match=exact,exact", a}, "invalid value for --match: 'exact,exact' (exact is listed twice)"},
        {{"--match=exact", "--prefix=<", a}, "--prefix and --suffix go only with plain lines, not with --match, --negative or --format"},
        {{"--negative", "--suffix=>", a}, "--prefix and --suffix go only with plain lines, not with --match, --negative or --format"},
        {{"--format=google-ads", "--campaign=C", "--ad-group=G", "--prefix=x", a},
         "--prefix and --suffix go only with plain lines, not with --match, --negative or --format"},
        {{"--campaign=C", a}, "--campaign, --ad-group and --ad-group-column go with --format=google-ads or microsoft-ads"},
        {{"--format=google-ads", "--ad-group=G", a}, "--format=google-ads needs --campaign=NAME"},
        {{"--format=microsoft-ads", "--campaign=", "--ad-group=G", a}, "--format=microsoft-ads needs --campaign=NAME"},
        {{"--format=google-ads", "--campaign=C", a},
         "--format=google-ads needs --ad-group=NAME or --ad-group-column=N for positive keywords"},
        {{"--format=google-ads", "--campaign=C", "--ad-group=G", "--ad-group-column=1", a},
         "--ad-group and --ad-group-column exclude each other"},
        {{"--format=google-ads", "--campaign=C", "--ad-group-column=2", a},
         "invalid value for --ad-group-column: '2' (1 to 1, the LISTs given)"},
        {{"--format=google-ads", "--campaign=C", "--ad-group-column=0", a},
         "invalid value for --ad-group-column: '0' (a LIST's number, from 1)"},
        {{"--format=microsoft-ads", "--campaign=C", "--negative", a},
         "Microsoft Advertising takes negative keywords in phrase or exact match only: "
         "add --match=phrase, --match=exact or --match=phrase,exact"},
        // Several rules broken at once: always the same one is told.
        {{"--match=exact", "--prefix=<", "--campaign=C", a},
         "--prefix and --suffix go only with plain lines, not with --match, --negative or --format"},
        {{"--campaign=", a}, "--campaign, --ad-group and --ad-group-column go with --format=google-ads or microsoft-ads"},
        {{"--ad-group-column=1", "--match=exact", a},
         "--campaign, --ad-group and --ad-group-column go with --format=google-ads or microsoft-ads"},
        {{"--format=google-ads", "--ad-group=", "--ad-group-column=1", a}, "--format=google-ads needs --campaign=NAME"},
        {{"--format=google-ads", "--campaign=C", "--ad-group=", "--ad-group-column=1", a},
         "--ad-group and --ad-group-column exclude each other"},
        {{"--format=google-ads", "--campaign=C", "--ad-group=", a},
         "--format=google-ads needs --ad-group=NAME or --ad-group-column=N for positive keywords"},
        {{"--format=google-ads", "--campaign=C", "--negative", "--ad-group=", a}, "--ad-group needs a name"},
        {{"--format=microsoft-ads", "--campaign=C", "--negative", "--ad-group=", "--ad-group-column=1", a},
         "--ad-group and --ad-group-column exclude each other"},
        {{"--format=microsoft-ads", "--campaign=C", "--negative", "--ad-group-column=2", a},
         "invalid value for --ad-group-column: '2' (1 to 1, the LISTs given)"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 2) << testing::PrintToString(args);
        EXPECT_EQ(o.err, "quorlen-cli: " + message + "\nTry 'quorlen-cli --help' for more information.\n");
    }
}

TEST_F(CliTest, ListsThatCannotMakeRowsExitOne)
{
    writeFile(dir_ / "empty.txt", "");
    const std::string a = list("a", {"a", ""});
    const std::string b = list("b", {"", "b"});
    const std::vector<std::string> google{"--format=google-ads", "--campaign=C"};
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--ad-group-column=2", b, a}, "a line 2 is empty: it cannot name an ad group"},
        {{"--ad-group-column=1", "empty.txt", b}, "empty.txt holds no line, so it cannot name the ad groups"},
        {{"--ad-group=G", a, b}, "every keyword list has an empty line, so some keywords would be empty"},
    };
    for (const auto& [extra, message] : cases) {
        std::vector<std::string> args = google;
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.begin(), "-o");
        args.insert(args.begin() + 1, "out.csv");
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 1) << testing::PrintToString(args);
        EXPECT_TRUE(o.err.ends_with("quorlen-cli: " + message + "\n")) << o.err;
        EXPECT_FALSE(fs::exists(dir_ / "out.csv")) << "nothing is written";
    }
}

// The list that names the ad groups is counted among all LISTs given, an
// empty one before it included.
TEST_F(CliTest, AdGroupColumnCountsEveryListGiven)
{
    writeFile(dir_ / "empty.txt", "");
    const Outcome o = run({"--format=google-ads", "--campaign=C", "--ad-group-column=3", "--no-header", "--line-end=lf",
                           list("kw", {"k"}), "empty.txt", list("groups", {"g1", "g2"})});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, "C,g1,\"k g1\",Broad\nC,g2,\"k g2\",Broad\n");
}

} // namespace
} // namespace quorlen::cli
