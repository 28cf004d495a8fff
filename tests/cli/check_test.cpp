// The platform limits of a selection (--check).

#include "tests/cli/cli_fixture.h"
#include "tests/engine/support/csv_reader.h"
#include "tests/engine/support/limit_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace quorlen::cli {
namespace {

using testing_support::CsvRecords;
using testing_support::readCsv;

// How many of the rows break each limit, counted plainly from the rows a run
// writes as lines: the keyword without its notation.
std::string countedReport(const std::string& written, bool negative)
{
    LimitCounts counts;
    for (std::size_t at = 0; at < written.size();) {
        const std::size_t end = written.find('\n', at);
        std::string keyword = written.substr(at, end - at);
        at = end + 1;
        if (negative)
            keyword.erase(0, 1);
        if (keyword.starts_with('"') || keyword.starts_with('['))
            keyword = keyword.substr(1, keyword.size() - 2);
        counts = counts + testing_support::plainLimitCounts(keyword);
    }
    return "rows: " + counts.keywords.toString() + "\nGoogle Ads, over 80 characters: " + counts.over80Chars.toString()
           + "\nGoogle Ads, over 10 words: " + counts.over10Words.toString() + "\nGoogle Ads, breaking either: "
           + counts.overGoogle.toString() + "\nMicrosoft Advertising, over 100 characters: "
           + counts.over100Chars.toString() + "\nGoogle Ads, holding a refused character: "
           + counts.refusedByGoogle.toString() + "\nbreaking any limit: " + counts.breakingAny.toString() + "\n";
}

std::string adGroupReport(std::size_t groups, std::size_t over, std::size_t fullest, std::size_t past)
{
    return "ad groups: " + std::to_string(groups) + "\nad groups over 20000 keywords: " + std::to_string(over)
           + "\nkeywords in the fullest ad group: " + std::to_string(fullest)
           + "\nkeywords past what their ad groups take: " + std::to_string(past) + "\n";
}

TEST_F(CliTest, CheckCountsTheKeywordsOfTheSelection)
{
    const std::vector<std::string> files{
        list("1", {std::string(45, 'a'), "", "one two three four"}),
        list("2", {"b", std::string(40, 'b') + " " + std::string(14, 'c'), "five six seven eight", "\t", "(b)"}),
        list("3", {std::string(20, 'd'), "x y z", "", "1 2 3 4 5 6 7 8 9 10 11"})};
    const std::vector<std::vector<std::string>> formats{
        {},
        {"--match=broad,phrase,exact", "--separator="},
        {"--negative", "--match=exact,broad", "--orders=all"},
        {"--orders=all", "--separator=--"},
    };
    const std::vector<std::vector<std::string>> selections{
        {}, {"--skip=1"}, {"--skip=2", "--limit=100"}, {"--part=2/3"}, {"--part=5/7", "--skip=1", "--limit=31"},
        {"--skip=9999"}, {"--limit=0"},
    };
    for (const auto& format : formats)
        for (const auto& selection : selections) {
            std::vector<std::string> args = format;
            args.insert(args.end(), selection.begin(), selection.end());
            args.insert(args.end(), files.begin(), files.end());
            std::vector<std::string> lines = args;
            lines.push_back("--line-end=lf");
            const Outcome written = run(lines);
            ASSERT_EQ(written.code, 0) << written.err;
            args.push_back("--check");
            const Outcome checked = run(args);
            EXPECT_EQ(checked.code, 0) << checked.err;
            const bool negative = std::find(format.begin(), format.end(), "--negative") != format.end();
            EXPECT_EQ(checked.out, countedReport(written.out, negative)) << testing::PrintToString(args);
            EXPECT_EQ(checked.err, "");
        }
    // A file's rows are the same keywords: the same figures, the header no
    // row; its one ad group takes the rows of every part, each keyword once
    // (list 2 alone 5, with list 1 or 3 10 and 15 in two orders, all three
    // 30 in six) in two match types.
    const std::vector<std::string> google{"--format=google-ads", "--campaign=C", "--ad-group=G", "--match=broad,exact",
                                          "--orders=all", "--part=4/9", "--check"};
    std::vector<std::string> args = google;
    args.insert(args.end(), files.begin(), files.end());
    std::vector<std::string> lines{"--match=broad,exact", "--orders=all", "--part=4/9", "--line-end=lf"};
    lines.insert(lines.end(), files.begin(), files.end());
    EXPECT_EQ(run(args).out, countedReport(run(lines).out, false) + adGroupReport(1, 0, (5 + 2 * 10 + 2 * 15 + 6 * 30) * 2, 0)
                                 + "rows repeating a keyword in other case or blanks: 0\n");
    EXPECT_FALSE(fs::exists(dir_ / "out.csv"));
    args.insert(args.begin(), {"-o", "out.csv"});
    EXPECT_EQ(run(args).code, 0);
    EXPECT_FALSE(fs::exists(dir_ / "out.csv")) << "--check writes nothing";
}

// The ad groups' fill, counted from the files written and read back: each
// ad group (a campaign and an ad group name) by its rows. A list that takes
// no part stands before the naming lists, which repeat names unevenly, so
// some ad groups pass 20,000 keywords and some do not. The keywords past
// what their ad groups take break a limit: no keyword breaks another.
TEST_F(CliTest, CheckCountsTheKeywordsOfEachAdGroup)
{
    Lines keywords;
    for (int i = 0; i < 3000; ++i)
        keywords.push_back("k" + std::to_string(i));
    writeFile(dir_ / "empty.txt", "");
    const std::vector<std::string> files{"empty.txt", list("campaigns", {"c1", "c2", "c1"}),
                                         list("groups", {"a", "b", "a", "a", "c"}), list("keywords", keywords)};
    struct Case {
        std::vector<std::string> options;
        std::size_t groups, over, fullest;
    };
    // 3 campaign lines x 5 ad group lines x 3,000 keywords x 2 match types:
    // 90,000 rows in the order given, six times as many in every order.
    const std::vector<Case> cases{
        {{"--campaign=C", "--ad-group-column=3"}, 3, 1, 3 * 3 * 3000 * 2},
        {{"--campaign-column=2", "--ad-group-column=3"}, 6, 1, 2 * 3 * 3000 * 2},
        {{"--campaign-column=2", "--ad-group=G", "--orders=all"}, 2, 2, 2 * 5 * 3000 * 2 * 6},
        {{"--campaign-column=3", "--ad-group-column=3", "--part=2/3"}, 3, 1, 3 * 3 * 3000 * 2},
        // Lists that only name: one keyword list, so every order is one.
        {{"--campaign-column=2", "--ad-group-column=3", "--name-only", "--orders=all"}, 6, 1, 2 * 3 * 3000 * 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--format=microsoft-ads", "--match=broad,exact", "--no-ad-group-records"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), files.begin(), files.end());
        std::vector<std::string> whole;
        std::copy_if(args.begin(), args.end(), std::back_inserter(whole), [](const std::string& a) { return !a.starts_with("--part"); });
        whole.push_back("--force"); // the over-full ad groups too
        // Each row after the head's two records, read one at a time.
        std::map<std::pair<std::string, std::string>, std::size_t> rows;
        std::size_t record = 0;
        testing_support::forEachCsvRecord(run(whole).out, [&](std::span<const std::string> fields) {
            if (record++ >= 2)
                ++rows[{fields[4], fields[5]}];
        });
        std::size_t over = 0, fullest = 0, past = 0;
        for (const auto& [group, count] : rows) {
            over += count > 20000 ? 1 : 0;
            past += count > 20000 ? count - 20000 : 0;
            fullest = std::max(fullest, count);
        }
        ASSERT_EQ(std::make_tuple(rows.size(), over, fullest), std::make_tuple(c.groups, c.over, c.fullest))
            << testing::PrintToString(c.options);
        args.push_back("--check");
        const Outcome checked = run(args);
        EXPECT_EQ(checked.code, 0) << checked.err;
        EXPECT_NE(checked.out.find(adGroupReport(c.groups, c.over, c.fullest, past)), std::string::npos) << checked.out;
        const bool part = args.size() != whole.size();
        if (!part) {
            EXPECT_NE(checked.out.find("\nbreaking any limit: " + std::to_string(past) + "\n"), std::string::npos)
                << checked.out;
        }
    }
    // Rows in no ad group: campaign negatives and lines.
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--format=google-ads", "--campaign=C", "--negative"},
                                                     std::vector<std::string>{"--match=exact"}}) {
        std::vector<std::string> args = options;
        args.insert(args.end(), {"--check", "keywords"});
        EXPECT_EQ(run(args).out.find("ad groups"), std::string::npos);
    }
}

// A run that would give an ad group more keywords than it takes is refused
// before anything is opened, naming the fullest, as --check counts them;
// --force writes it all the same. Ad groups "a" (2 lines) and "b" (1 line)
// of 12,000 keywords in two match types: 48,000 and 24,000 rows.
TEST_F(CliTest, AnOverfullAdGroupIsRefusedUnlessForced)
{
    Lines keywords;
    for (int i = 0; i < 12000; ++i)
        keywords.push_back("k" + std::to_string(i));
    const std::vector<std::string> files{list("groups", {"b", "a", "a"}), list("keywords", keywords)};
    for (const std::string format : {"google-ads", "microsoft-ads"}) {
        std::vector<std::string> args{"--format=" + format, "--campaign=Spring", "--ad-group-column=1",
                                      "--match=broad,exact", "-o", "out.csv"};
        args.insert(args.end(), files.begin(), files.end());
        Outcome o = run(args);
        EXPECT_EQ(o.code, 1) << format;
        EXPECT_EQ(o.err, "quorlen-cli: ad group \"a\" of campaign \"Spring\" would get 48000 keywords, and an ad group "
                         "takes at most 20000 (2 ad groups would get more); use --force to write anyway\n")
            << format;
        EXPECT_FALSE(fs::exists(dir_ / "out.csv")) << format;
        args.push_back("--split=1000");
        EXPECT_EQ(run(args).code, 1) << format << ": split files fill the same ad groups";
        EXPECT_FALSE(fs::exists(dir_ / "out-0001.csv")) << format;
        args.pop_back();

        args.push_back("--check");
        o = run(args);
        EXPECT_EQ(o.code, 0) << format;
        EXPECT_NE(o.out.find("breaking any limit: " + std::to_string(28000 + 4000) + "\n"), std::string::npos) << o.out;
        EXPECT_NE(o.out.find(adGroupReport(2, 2, 48000, 28000 + 4000)), std::string::npos) << o.out;
        args.back() = "--force";
        o = run(args);
        EXPECT_EQ(o.code, 0) << o.err;
        const CsvRecords records = readCsv(readFile(dir_ / "out.csv"));
        EXPECT_GT(records.size(), 72000u) << format;
        fs::remove(dir_ / "out.csv");
    }
    // Under the limit nothing is refused: one line of each name.
    const std::vector<std::string> fitting{"--format=google-ads", "--campaign=C", "--ad-group-column=1",
                                           list("few", {"a", "b"}), list("kw", {"x", "y"})};
    EXPECT_EQ(run(fitting).code, 0);
}

// Five lists of 10,000 in every order, two rows per keyword: 2.4 * 10^22
// rows, and a 90-character line in list 2 that makes 10^16 keywords of each
// order's 10^20 too long for Google Ads.
TEST_F(CliTest, CheckIsExactAtAnySize)
{
    std::vector<std::string> files;
    for (int j = 1; j <= 5; ++j) {
        Lines lines;
        for (int i = 0; i < 10000; ++i)
            lines.push_back(j == 2 && i == 0 ? std::string(90, 'w') : "z");
        files.push_back(list("list" + std::to_string(j), lines));
    }
    const auto check = [&](std::vector<std::string> options) {
        options.push_back("--check");
        options.insert(options.end(), files.begin(), files.end());
        const Outcome o = run(options);
        EXPECT_EQ(o.code, 0) << o.err;
        return o.out;
    };
    EXPECT_EQ(check({"--orders=all", "--match=broad,exact"}),
              "rows: 24000000000000000000000\nGoogle Ads, over 80 characters: 2400000000000000000\n"
              "Google Ads, over 10 words: 0\nGoogle Ads, breaking either: 2400000000000000000\n"
              "Microsoft Advertising, over 100 characters: 0\nGoogle Ads, holding a refused character: 0\n"
              "breaking any limit: 2400000000000000000\n");
    // Part 2 of 120 is order 1, whole.
    EXPECT_EQ(check({"--orders=all", "--match=broad,exact", "--part=2/120"}),
              "rows: 200000000000000000000\nGoogle Ads, over 80 characters: 20000000000000000\n"
              "Google Ads, over 10 words: 0\nGoogle Ads, breaking either: 20000000000000000\n"
              "Microsoft Advertising, over 100 characters: 0\nGoogle Ads, holding a refused character: 0\n"
              "breaking any limit: 20000000000000000\n");
    // In the given order the long line stands in combinations [0, 10^12)
    // of the first 10^16: from the second row of combination 0 to the first
    // of combination 10^12, every row but the last.
    EXPECT_EQ(check({"--match=broad,exact", "--skip=1", "--limit=2000000000000"}),
              "rows: 2000000000000\nGoogle Ads, over 80 characters: 1999999999999\n"
              "Google Ads, over 10 words: 0\nGoogle Ads, breaking either: 1999999999999\n"
              "Microsoft Advertising, over 100 characters: 0\nGoogle Ads, holding a refused character: 0\n"
              "breaking any limit: 1999999999999\n");
    // The ad group of all 2.4 * 10^22 rows in every order: list 3 names it
    // "z" on every line.
    EXPECT_NE(check({"--orders=all", "--match=broad,exact", "--format=microsoft-ads", "--campaign=C", "--ad-group-column=3"})
                  .find("\nad groups: 1\nad groups over 20000 keywords: 1\n"
                        "keywords in the fullest ad group: 24000000000000000000000\n"
                        "keywords past what their ad groups take: 23999999999999999980000\n"),
              std::string::npos);
}

} // namespace
} // namespace quorlen::cli
