// Every order of the lists (--orders=all).

#include "engine/core/wide_count.h"
#include "tests/cli/cli_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace quorlen::cli {
namespace {

class OrdersTest : public CliTest {
protected:
    // The lists' names and lines; the middle one names ad groups, one of
    // them with an apostrophe (a quote would be refused as phrase-match
    // notation).
    void SetUp() override
    {
        CliTest::SetUp();
        files_ = {list("1", {"red", "", "blue"}), list("2", {"g1", "g 2's"}), list("3", {"", "car", "bike"})};
    }

    // Runs the options over the lists in this order (positions among files_).
    Outcome runInOrder(std::vector<std::string> options, const std::vector<std::size_t>& order)
    {
        for (std::size_t given : order)
            options.push_back(files_[given]);
        return run(options);
    }

    // What --orders=all must write: a run of each order of the lists, in
    // lexicographic order of their positions, the header of the first only,
    // the ad group column following its list, and each row once (no two
    // lines of these lists join to the same keyword, so a repeated row is a
    // keyword formed again by a later order).
    std::string everyOrder(const std::vector<std::string>& options, std::optional<std::size_t> groupList = {})
    {
        std::vector<std::size_t> order{0, 1, 2};
        std::string out;
        std::set<std::string> rows;
        do {
            std::vector<std::string> args = options;
            if (!out.empty())
                args.push_back("--no-header");
            if (groupList)
                args.push_back("--ad-group-column="
                               + std::to_string(std::find(order.begin(), order.end(), *groupList - 1) - order.begin() + 1));
            const Outcome o = runInOrder(args, order);
            EXPECT_EQ(o.code, 0) << o.err;
            for (std::size_t at = 0; at < o.out.size();) {
                const std::size_t end = o.out.find('\n', at) + 1;
                if (rows.insert(o.out.substr(at, end - at)).second)
                    out += o.out.substr(at, end - at);
                at = end;
            }
        } while (std::next_permutation(order.begin(), order.end()));
        return out;
    }

    Outcome runAll(std::vector<std::string> options)
    {
        options.insert(options.begin(), "--orders=all");
        return runInOrder(options, {0, 1, 2});
    }

    std::vector<std::string> files_;
};

TEST_F(OrdersTest, EveryOrderIsARunOfTheListsInThatOrder)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::optional<std::size_t> groupList;
    };
    const std::vector<Case> cases{
        {"Lines", {}, {}},
        {"MatchTypesAndSeparator", {"--match=broad,exact", "--separator=+", "--line-end=lf"}, {}},
        {"GoogleGroupsFromTheSecondList", {"--format=google-ads", "--campaign=C", "--match=broad,exact"}, 2},
        {"MicrosoftNegatives", {"--format=microsoft-ads", "--campaign=C", "--ad-group=G", "--negative", "--match=exact"}, {}},
        {"GoogleNoHeader", {"--format=google-ads", "--campaign=C", "--ad-group=G", "--no-header"}, {}},
    };
    for (const Case& c : cases) {
        const std::string expected = everyOrder(c.options, c.groupList);
        for (const char* jobs : {"-j1", "-j3"}) {
            std::vector<std::string> args = c.options;
            args.push_back(jobs);
            if (c.groupList)
                args.push_back("--ad-group-column=" + std::to_string(*c.groupList));
            const Outcome o = runAll(args);
            EXPECT_EQ(o.code, 0) << c.name << o.err;
            EXPECT_EQ(o.out, expected) << c.name << " " << jobs;
        }
        std::vector<std::string> given = c.options;
        if (c.groupList)
            given.push_back("--ad-group-column=" + std::to_string(*c.groupList));
        given.push_back("--orders=given");
        EXPECT_EQ(runInOrder(given, {0, 1, 2}).out, runInOrder(std::vector<std::string>(given.begin(), given.end() - 1), {0, 1, 2}).out)
            << c.name << ": given is the default";
    }
}

// Selections count the rows of all orders: parts, skips and limits across
// the orders' boundaries are slices of the whole, and a stopped run resumes.
TEST_F(OrdersTest, SelectionsAreSlicesOfEveryOrder)
{
    const std::vector<std::string> google{"--format=google-ads", "--campaign=C", "--ad-group-column=2", "--match=broad,exact"};
    const auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), google.begin(), google.end());
        return runAll(extra);
    };
    const std::string whole = with({}).out;
    const std::string header = "Campaign,Ad group,Keyword,Criterion Type\r\n";
    ASSERT_TRUE(whole.starts_with(header));
    // 66 keywords in two types: the 48 of three parts in all 6 orders, the
    // 16 of two in both of theirs, and the 2 ad group names alone once.
    EXPECT_EQ(with({"--count"}).out, "132\n");
    EXPECT_EQ(with({"--size"}).out, std::to_string(whole.size()) + "\n");
    std::vector<std::size_t> starts; // of each row in whole
    for (std::size_t at = 0; at < whole.size(); at = whole.find("\r\n", at) + 2)
        starts.push_back(at);
    starts.front() = 0;
    starts.push_back(whole.size());
    ASSERT_EQ(starts.size(), 133u + 1u) << "the header shares row 0";
    // Row r starts at rowStart(r): the header and row 0 are one piece.
    const auto rowStart = [&](std::size_t r) { return r == 0 ? std::size_t{0} : starts[r + 1]; };
    const auto rows = [&](std::size_t from, std::size_t to) { return whole.substr(rowStart(from), rowStart(to) - rowStart(from)); };
    struct Slice {
        std::vector<std::string> options;
        std::size_t from, to;
    };
    for (const Slice& s : {Slice{{"--skip=35", "--limit=2"}, 35, 37}, Slice{{"--skip=71", "--limit=38"}, 71, 109},
                           Slice{{"--skip=131"}, 131, 132}, Slice{{"--limit=1"}, 0, 1},
                           Slice{{"--part=2/6"}, 22, 44}, Slice{{"--part=3/7", "--skip=1"}, 38, 56}}) {
        for (const char* jobs : {"-j1", "-j2"}) {
            std::vector<std::string> args = s.options;
            args.push_back(jobs);
            EXPECT_EQ(with(args).out, rows(s.from, s.to)) << testing::PrintToString(args);
            args.push_back("--size");
            EXPECT_EQ(with(args).out, std::to_string(rows(s.from, s.to).size()) + "\n");
        }
    }
    for (const std::string parts : {"5", "6", "132", "300"}) {
        std::string joined;
        for (std::size_t k = 1; k <= std::stoul(parts); ++k)
            joined += with({"--part=" + std::to_string(k) + "/" + parts, "-j2"}).out;
        EXPECT_EQ(joined, whole) << parts;
    }
    ASSERT_EQ(with({"--limit=50", "-o", "out.csv"}).code, 0);
    ASSERT_EQ(with({"--skip=50", "--append", "-o", "out.csv"}).code, 0);
    EXPECT_EQ(readFile(dir_ / "out.csv"), whole);
}

// Five lists of 10,000: 120 orders of 10^20 lines, counted and reached exactly.
TEST_F(CliTest, EveryOrderOfHugeListsIsExact)
{
    std::vector<std::string> files;
    for (int j = 1; j <= 5; ++j) {
        Lines lines;
        for (int i = 0; i < 10000; ++i)
            lines.push_back(std::to_string(j) + "." + std::to_string(i));
        files.push_back(list("list" + std::to_string(j), lines));
    }
    const auto with = [&](std::vector<std::string> options, const std::vector<std::size_t>& order) {
        for (std::size_t given : order)
            options.push_back(files[given]);
        return run(options);
    };
    const std::vector<std::size_t> given{0, 1, 2, 3, 4};
    EXPECT_EQ(with({"--orders=all", "--count"}, given).out, "12000000000000000000000\n");
    const std::string orderSize = with({"--size"}, given).out;
    const quorlen::WideCount size = *quorlen::WideCount::parse(orderSize.substr(0, orderSize.size() - 1));
    EXPECT_EQ(with({"--orders=all", "--size"}, given).out, (quorlen::WideCount(120) * size).toString() + "\n");
    // Order 1 (lists 1 2 3 5 4) from its sixth line, and the last two lines
    // of order 118 (5 4 3 1 2) with the first of order 119 (5 4 3 2 1).
    EXPECT_EQ(with({"--orders=all", "--skip=100000000000000000005", "--limit=2"}, given).out,
              with({"--skip=5", "--limit=2"}, {0, 1, 2, 4, 3}).out);
    EXPECT_EQ(with({"--orders=all", "--skip=11899999999999999999998", "--limit=3"}, given).out,
              with({"--skip=99999999999999999998"}, {4, 3, 2, 0, 1}).out + with({"--limit=1"}, {4, 3, 2, 1, 0}).out);
}

TEST_F(CliTest, OrdersAndCheckUsageErrors)
{
    const std::string a = list("a", {"a"});
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--orders=some", a}, "invalid value for --orders: 'some' (given or all)"},
        {{"--orders=", a}, "invalid value for --orders: '' (given or all)"},
        {{"--check", "--count", a}, "--check excludes --count and --size"},
        {{"--size", "--check", a}, "--check excludes --count and --size"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 2) << testing::PrintToString(args);
        EXPECT_EQ(o.err, "quorlen-cli: " + message + "\nTry 'quorlen-cli --help' for more information.\n");
    }
}

} // namespace
} // namespace quorlen::cli
