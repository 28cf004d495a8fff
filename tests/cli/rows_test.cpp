// Rows for the ad platforms: match types, the two files, their usage
// errors and the lists that cannot make rows.

#include "tests/cli/cli_fixture.h"
#include "tests/engine/support/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace quorlen::cli {
namespace {

using testing_support::CsvRecords;
using testing_support::readCsv;

// Known answers for the match types and the two ad platform files. The
// brands hold what CSV quotes: a quote everywhere, a comma where the
// platform takes one (Microsoft Advertising; Google Ads refuses it in a
// keyword, and phrase match lines a quote).
TEST_F(CliTest, MatchTypesAndPlatformFiles)
{
    // The files refuse quotes in keywords as phrase-match notation; names
    // given as options may hold them.
    const std::string named = list("named", {"acme", "big best"});
    const std::string commas = list("commas", {"acme", "big, \"best\""});
    const std::string fileCommas = list("file-commas", {"acme", "big, best"});
    const std::string items = list("items", {"", "shoes"});
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string brands;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"BroadThenExact", {"--match=broad,exact", "--line-end=lf"}, commas,
         "acme\n[acme]\nacme shoes\n[acme shoes]\nbig, \"best\"\n[big, \"best\"]\n"
         "big, \"best\" shoes\n[big, \"best\" shoes]\n"},
        {"PhraseNegatives", {"--match=phrase", "--negative", "--line-end=lf"}, list("plain", {"acme", "big, best"}),
         "-\"acme\"\n-\"acme shoes\"\n-\"big, best\"\n-\"big, best shoes\"\n"},
        {"NegativeBroad", {"--negative", "--separator=+"}, commas,
         "-acme\r\n-acme+shoes\r\n-big, \"best\"\r\n-big, \"best\"+shoes\r\n"},
        {"GoogleGroupsFromTheFirstList", {"--format=google-ads", "--campaign=Spring \"24\", 2024", "--ad-group-column=1"}, named,
         "Campaign,Ad group,Keyword,Criterion Type\r\n"
         "\"Spring \"\"24\"\", 2024\",acme,\"acme\",Broad\r\n"
         "\"Spring \"\"24\"\", 2024\",acme,\"acme shoes\",Broad\r\n"
         "\"Spring \"\"24\"\", 2024\",big best,\"big best\",Broad\r\n"
         "\"Spring \"\"24\"\", 2024\",big best,\"big best shoes\",Broad\r\n"},
        {"GoogleCampaignNegatives", {"--format=google-ads", "--campaign=C", "--negative", "--match=exact", "--no-header", "--line-end=lf"},
         named,
         "C,,\"acme\",Campaign Negative Exact\nC,,\"acme shoes\",Campaign Negative Exact\n"
         "C,,\"big best\",Campaign Negative Exact\nC,,\"big best shoes\",Campaign Negative Exact\n"},
        {"MicrosoftAdGroupNegatives", {"--format=microsoft-ads", "--campaign=C", "--ad-group=G", "--negative", "--match=phrase", "--line-end=lf"},
         fileCommas,
         "Type,Status,Id,Parent Id,Campaign,Ad Group,Client Id,Modified Time,Keyword,Match Type,Bid,Name\n"
         "Format Version,,,,,,,,,,,6.0\n"
         "Ad Group,Active,,,C,G,,,,,,\n"
         "Ad Group Negative Keyword,Active,,,C,G,,,\"acme\",Phrase,,\n"
         "Ad Group Negative Keyword,Active,,,C,G,,,\"acme shoes\",Phrase,,\n"
         "Ad Group Negative Keyword,Active,,,C,G,,,\"big, best\",Phrase,,\n"
         "Ad Group Negative Keyword,Active,,,C,G,,,\"big, best shoes\",Phrase,,\n"},
    };
    for (const Case& c : cases) {
        for (const char* jobs : {"--jobs=1", "--jobs=3"}) {
            std::vector<std::string> args = c.options;
            args.push_back(jobs);
            args.push_back(c.brands);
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
    const std::vector<std::string> files{list("1", {"a 'b'", "c", "d"}), list("2", {"", "x", "y'z"}), list("3", {"1", "22"})};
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

// A list that only names the ad groups: every negative of the other list in
// every brand's ad group, and the rows cut, resumed and counted as any.
TEST_F(CliTest, NamingListGivesNoPartOfTheKeyword)
{
    const std::string brands = list("brands", {"Nike", "Puma, Inc"});
    const std::string negatives = list("negatives", {"free", "cheap"});
    const std::string items = list("items", {"", "shoes"});
    const std::vector<std::string> format{"--format=google-ads", "--campaign=C", "--negative", "--ad-group-column=1",
                                          "--name-only", "--line-end=lf"};
    const auto with = [&](std::vector<std::string> extra, std::vector<std::string> lists) {
        std::vector<std::string> args = format;
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), lists.begin(), lists.end());
        return run(args);
    };
    const Outcome reported = with({}, {brands, negatives});
    EXPECT_EQ(reported.code, 0) << reported.err;
    EXPECT_EQ(reported.out, "Campaign,Ad group,Keyword,Criterion Type\n"
                            "C,Nike,\"free\",Negative Broad\n"
                            "C,Nike,\"cheap\",Negative Broad\n"
                            "C,\"Puma, Inc\",\"free\",Negative Broad\n"
                            "C,\"Puma, Inc\",\"cheap\",Negative Broad\n");
    // Three lists in every order: the brands stay, the others swap.
    const std::vector<std::string> three{brands, negatives, items};
    const Outcome all = with({"--orders=all"}, three);
    ASSERT_EQ(all.code, 0) << all.err;
    const CsvRecords records = readCsv(all.out);
    std::vector<std::string> keywords;
    for (std::size_t r = 1; r < records.size(); ++r)
        keywords.push_back(records[r][1] + ": " + records[r][2]);
    EXPECT_EQ(keywords, (std::vector<std::string>{
                            "Nike: free", "Nike: free shoes", "Nike: cheap", "Nike: cheap shoes",
                            "Puma, Inc: free", "Puma, Inc: free shoes", "Puma, Inc: cheap", "Puma, Inc: cheap shoes",
                            "Nike: shoes free", "Nike: shoes cheap", "Puma, Inc: shoes free", "Puma, Inc: shoes cheap"}));
    EXPECT_EQ(with({"--orders=all", "--count"}, three).out, "12\n");
    EXPECT_EQ(with({"--orders=all", "--size"}, three).out, std::to_string(all.out.size()) + "\n");
    std::string joined;
    for (int k = 1; k <= 5; ++k)
        joined += with({"--orders=all", "--part=" + std::to_string(k) + "/5", "--jobs=2"}, three).out;
    EXPECT_EQ(joined, all.out);
    ASSERT_EQ(with({"--orders=all", "--limit=5", "-o", "out.csv"}, three).code, 0);
    ASSERT_EQ(with({"--orders=all", "--skip=5", "--append", "-o", "out.csv"}, three).code, 0);
    EXPECT_EQ(readFile(dir_ / "out.csv"), all.out);
}

TEST_F(CliTest, RowOptionUsageErrorsExitTwo)
{
    const std::string a = list("a", {"a"});
    const std::string namesInFiles = "--campaign, --campaign-column, --ad-group and --ad-group-column go with "
                               "--format=google-ads or microsoft-ads";
    const std::string valuesInFiles = "--bid, --final-url and --status go with --format=google-ads or microsoft-ads";
    const std::vector<std::string> g{"--format=google-ads", "--campaign=C", "--ad-group=G"};
    const auto google = [&](std::vector<std::string> more) {
        more.insert(more.begin(), g.begin(), g.end());
        more.push_back(a);
        return more;
    };
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--format=csv", a}, "invalid value for --format: 'csv' (lines, google-ads or microsoft-ads)"},
        {{"--match=broad,wide", a}, "invalid value for --match: 'broad,wide' (a comma list of broad, phrase and exact)"},
        {{"--match=", a}, "invalid value for --match: '' (a comma list of broad, phrase and exact)"},
        {{"--match=exact,exact", a}, "invalid value for --match: 'exact,exact' (exact is listed twice)"},
        {{"--match=exact", "--prefix=<", a}, "--prefix and --suffix go only with plain lines, not with --match, --negative or --format"},
        {{"--negative", "--suffix=>", a}, "--prefix and --suffix go only with plain lines, not with --match, --negative or --format"},
        {{"--format=google-ads", "--campaign=C", "--ad-group=G", "--prefix=x", a},
         "--prefix and --suffix go only with plain lines, not with --match, --negative or --format"},
        {{"--campaign=C", a}, namesInFiles},
        {{"--format=google-ads", "--ad-group=G", a}, "--format=google-ads needs --campaign=NAME or --campaign-column=N"},
        {{"--format=microsoft-ads", "--campaign=", "--ad-group=G", a}, "--format=microsoft-ads needs --campaign=NAME or --campaign-column=N"},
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
        {{"--campaign=", a}, namesInFiles},
        {{"--ad-group-column=1", "--match=exact", a},
         namesInFiles},
        {{"--format=google-ads", "--ad-group=", "--ad-group-column=1", a}, "--format=google-ads needs --campaign=NAME or --campaign-column=N"},
        {{"--format=google-ads", "--campaign=C", "--ad-group=", "--ad-group-column=1", a},
         "--ad-group and --ad-group-column exclude each other"},
        {{"--format=google-ads", "--campaign=C", "--ad-group=", a},
         "--format=google-ads needs --ad-group=NAME or --ad-group-column=N for positive keywords"},
        {{"--format=google-ads", "--campaign=C", "--negative", "--ad-group=", a}, "--ad-group needs a name"},
        {{"--format=microsoft-ads", "--campaign=C", "--negative", "--ad-group=", "--ad-group-column=1", a},
         "--ad-group and --ad-group-column exclude each other"},
        {{"--format=microsoft-ads", "--campaign=C", "--negative", "--ad-group-column=2", a},
         "invalid value for --ad-group-column: '2' (1 to 1, the LISTs given)"},
        // Campaigns from a list, the keywords' values, the Ad Group records, split files.
        {{"--campaign-column=1", a}, namesInFiles},
        {{"--format=google-ads", "--campaign=C", "--campaign-column=1", "--ad-group=G", a},
         "--campaign and --campaign-column exclude each other"},
        {{"--format=google-ads", "--campaign=", "--campaign-column=1", "--ad-group=G", a},
         "--campaign and --campaign-column exclude each other"},
        {{"--format=google-ads", "--campaign-column=2", "--ad-group=G", a},
         "invalid value for --campaign-column: '2' (1 to 1, the LISTs given)"},
        {{"--format=google-ads", "--campaign-column=x", "--ad-group=G", a},
         "invalid value for --campaign-column: 'x' (a LIST's number, from 1)"},
        {{"--bid=1", a}, valuesInFiles},
        {{"--status=paused", "--match=exact", a}, valuesInFiles},
        {{"--final-url=", a}, valuesInFiles},
        {{"--format=google-ads", "--campaign=C", "--negative", "--bid=1", a},
         "--bid, --final-url and --status go with positive keywords, not with --negative"},
        {{"--format=microsoft-ads", "--campaign=C", "--negative", "--match=exact", "--status=enabled", a},
         "--bid, --final-url and --status go with positive keywords, not with --negative"},
        {google({"--bid=1.234"}), "invalid value for --bid: \"1.234\" has more than two digits after the point"},
        {google({"--bid=0.00"}), "invalid value for --bid: a bid must be more than zero"},
        {google({"--bid=$5"}), "invalid value for --bid: \"$5\" is not an amount: digits, and at most two after a point, such as 0.75"},
        {google({"--bid="}), "--bid needs an amount"},
        {google({"--final-url=ftp://example.com/"}), "invalid value for --final-url: a final URL starts with http:// or https://"},
        {google({"--final-url=https://example.com/a b"}), "invalid value for --final-url: a final URL holds no blank or control character"},
        {google({"--final-url="}), "--final-url needs a URL"},
        {google({"--bid=x", "--final-url=y"}), "invalid value for --bid: \"x\" is not an amount: digits, and at most two after a point, such as 0.75"},
        {google({"--status=active"}), "invalid value for --status: 'active' (enabled or paused)"},
        {google({"--no-ad-group-records"}), "--no-ad-group-records goes only with --format=microsoft-ads"},
        {{"--no-ad-group-records", a}, "--no-ad-group-records goes only with --format=microsoft-ads"},
        {google({"--split=0", "-o", "x.csv"}), "invalid value for --split: '0' (a number of rows per file, from 1)"},
        {google({"--split=18446744073709551616", "-o", "x.csv"}),
         "invalid value for --split: '18446744073709551616' (a number of rows per file, from 1)"},
        {google({"--split=10"}), "--split needs --output=FILE, the name the files are numbered after"},
        {google({"--name-only"}), "--name-only goes with --campaign-column=N or --ad-group-column=N"},
        {{"--format=google-ads", "--campaign=C", "--ad-group-column=1", "--name-only", a},
         "--name-only needs a keyword list besides the lists that name campaigns and ad groups"},
        {{"--format=google-ads", "--campaign-column=1", "--ad-group-column=2", "--name-only", a, a},
         "--name-only needs a keyword list besides the lists that name campaigns and ad groups"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 2) << testing::PrintToString(args);
        EXPECT_EQ(o.err, "quorlen-cli: " + message + "\nTry 'quorlen-cli --help' for more information.\n");
    }
}

// Rows that cannot be written are refused before anything is opened: a
// list's fault exits 1 and names the list and line, an option's value
// exits 2 as a usage error. Counting and checking write nothing, so they
// go on (--check counts the refused characters).
TEST_F(CliTest, RowsThatCannotBeWrittenAreRefusedBeforeOpening)
{
    writeFile(dir_ / "empty.txt", "");
    const std::string a = list("a", {"a", ""});
    const std::string b = list("b", {"", "b"});
    const std::string brands = list("brands.txt", {"acme", "big", "shoes, socks"});
    const std::string formula = list("formula.txt", {"", "=sum", "x"});
    const std::string quote = list("quote.txt", {"say \"hi\""});
    const std::string groups = list("groups", {"g1", "g2"});
    const std::string pasted = list("pasted.txt", {"shoes", "\"cheap shoes\""});
    const std::string negatives = list("negatives.txt", {"-free"});
    const std::string advice = "; remove the match-type notation (--strip-notation does); choose the match types with --match";
    // Lines that --unique drops: a message names the line as the file has it.
    const std::string repeats = list("repeats.txt", {"acme", "acme", "big", "acme", "shoes, socks"});
    const std::string repeatedGroups = list("repeated", {"g", "g", "h", ""});
    const std::string google = "--format=google-ads";
    const std::string microsoft = "--format=microsoft-ads";
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    const std::vector<Case> cases{
        {{google, "--campaign=C", "--ad-group-column=2", b, a}, 1, "a line 2 is empty: it cannot name an ad group"},
        {{google, "--campaign=C", "--ad-group-column=1", "empty.txt", b}, 1,
         "empty.txt holds no line, so it cannot name the ad groups"},
        {{google, "--campaign-column=1", "--ad-group=G", a, b}, 1, "a line 2 is empty: it cannot name a campaign"},
        {{microsoft, "--campaign-column=2", "--ad-group-column=1", groups, "empty.txt"}, 1,
         "empty.txt holds no line, so it cannot name the campaigns"},
        {{google, "--campaign=C", "--ad-group=G", a, b}, 1, "every keyword list has an empty line, so some keywords would be empty"},
        {{google, "--campaign=C", "--ad-group=G", b, brands}, 1,
         "brands.txt line 3: holds \",\", which Google Ads refuses in keywords"},
        {{google, "--campaign=C", "--ad-group=G", "--unique", "-q", b, repeats}, 1,
         "repeats.txt line 5: holds \",\", which Google Ads refuses in keywords"},
        {{google, "--campaign=C", "--ad-group-column=2", "--unique", "-q", b, repeatedGroups}, 1,
         "repeated line 4 is empty: it cannot name an ad group"},
        {{microsoft, "--campaign=C", "--ad-group=G", formula, b}, 1,
         "formula.txt line 2: would start a keyword with \"=\", which a spreadsheet runs as a formula"},
        {{microsoft, "--campaign=C", "--ad-group=G", b, pasted}, 1,
         "pasted.txt line 2: holds '\"', the notation of phrase match" + advice},
        {{google, "--campaign=C", "--ad-group=G", negatives, b}, 1,
         "negatives.txt line 1: starts with \"-\", the notation of a negative keyword" + advice},
        {{"--match=phrase", b, quote}, 1, "quote.txt line 1: holds '\"', which marks phrase match in these lines"},
        {{google, "--campaign=@C", "--ad-group=G", b}, 2, "--campaign starts with \"@\", which a spreadsheet runs as a formula"},
        {{microsoft, "--campaign=C", "--ad-group=-G", b}, 2, "--ad-group starts with \"-\", which a spreadsheet runs as a formula"},
        {{microsoft, "--campaign=C", "--ad-group=" + std::string(257, 'g'), b}, 2,
         "--ad-group is 257 characters long; Microsoft Advertising takes at most 256 in an ad group's name"},
        {{google, "--campaign=C", "--ad-group=G", "--separator=;", a, b}, 2,
         "--separator holds \";\", which Google Ads refuses in keywords"},
    };
    for (const Case& c : cases) {
        for (const bool split : {false, true}) {
            std::vector<std::string> args{"-o", "out.csv"};
            if (split)
                args.push_back("--split=1");
            args.insert(args.end(), c.args.begin(), c.args.end());
            const Outcome o = run(args);
            EXPECT_EQ(o.code, c.code) << testing::PrintToString(args);
            const std::string hint = c.code == 2 ? "Try 'quorlen-cli --help' for more information.\n" : "";
            EXPECT_EQ(o.err, "quorlen-cli: " + c.message + "\n" + hint) << testing::PrintToString(args);
            EXPECT_FALSE(fs::exists(dir_ / "out.csv")) << "nothing is opened";
            EXPECT_FALSE(fs::exists(dir_ / "out-0001.csv")) << "nothing is opened";
        }
    }
    for (const char* report : {"--count", "--size", "--check"})
        EXPECT_EQ(run({report, google, "--campaign=C", "--ad-group=G", b, brands}).code, 0) << report;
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
