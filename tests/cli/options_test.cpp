// Usage errors, getopt's own messages, --help and --version.

#include "tests/cli/cli_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorlen::cli {
namespace {

TEST_F(CliTest, UsageErrorsExitTwoWithAHint)
{
    const std::string a = list("a", {"a"});
    const std::vector<std::vector<std::string>> cases{
        {"--bogus", a},      {"-z", a},           {},
        {a, a, a, a, a, a},  {"-", "-"},          {"--part=0/3", a},
        {"--part=4/3", a},   {"--part=3", a},     {"--part=1/0", a},
        {"--skip=-1", a},    {"--limit=1e3", a},  {"--line-end=cr", a},
        {"--jobs=0", a},     {"-j", "x", a},      {"--append", a},
        {"--count", "--size", a}, {a, "--output"},
    };
    for (const auto& args : cases) {
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 2) << testing::PrintToString(args);
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(o.err.starts_with("quorlen-cli: ")) << o.err;
        EXPECT_TRUE(o.err.ends_with("\nTry 'quorlen-cli --help' for more information.\n")) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 2) << o.err;
    }
}

// getopt's own wording, as glibc prints it with opterr on.
TEST_F(CliTest, OptionErrorsInGetoptsWords)
{
    const std::string a = list("a", {"a"});
    const std::string all = " '--output' '--append' '--force' '--separator' '--prefix' '--suffix' '--line-end' '--part'"
                            " '--skip' '--limit' '--count' '--size' '--jobs' '--progress' '--no-progress' '--format'"
                            " '--match' '--negative' '--campaign' '--ad-group' '--ad-group-column' '--campaign-column' '--name-only' '--bid' '--final-url' '--status'"
                            " '--no-ad-group-records' '--split' '--no-header' '--orders' '--check' '--column' '--sheet' '--encoding' '--help'"
                            " '--version' '--trim' '--lower' '--unique' '--tidy' '--strip-notation' '--quiet'";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"--li", a}, "option '--li' is ambiguous; possibilities: '--line-end' '--limit'"},
        {{"--li=3", a}, "option '--li=3' is ambiguous; possibilities: '--line-end' '--limit'"},
        {{"--p", "1/2", a}, "option '--p' is ambiguous; possibilities: '--prefix' '--part' '--progress'"},
        {{"--s", a}, "option '--s' is ambiguous; possibilities: '--separator' '--suffix' '--skip' '--size' '--status' '--split' '--sheet' '--strip-notation'"},
        {{"--=3", a}, "option '--=3' is ambiguous; possibilities:" + all},
        {{"--count=3", a}, "option '--count' doesn't allow an argument"},
        {{"--cou=", a}, "option '--count' doesn't allow an argument"},
        {{"--help=x", a}, "option '--help' doesn't allow an argument"},
        {{"--no-p=1", a}, "option '--no-progress' doesn't allow an argument"},
        {{a, "--output"}, "option '--output' requires an argument"},
        {{a, "--lim"}, "option '--limit' requires an argument"},
        {{a, "-o"}, "option requires an argument -- 'o'"},
        {{a, "-hj"}, "option requires an argument -- 'j'"},
        {{"-x", a}, "invalid option -- 'x'"},
        {{"--count", "-hx", a}, "invalid option -- 'x'"},
        {{"-:", a}, "invalid option -- ':'"},
        {{"--foo", a}, "unrecognized option '--foo'"},
        {{a, "--foo=--count"}, "unrecognized option '--foo=--count'"},
        {{"--counts", a}, "unrecognized option '--counts'"},
        {{"--unique=case", a}, "invalid value for --unique: 'case' (none, or platform)"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.code, 2) << testing::PrintToString(c.args);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "quorlen-cli: " + c.message + "\nTry 'quorlen-cli --help' for more information.\n");
    }
    // A whole name wins over the longer names it begins, an abbreviation
    // of one name is that name.
    EXPECT_EQ(run({"--pre=[", "--suf", "]", "--lim=1", "--cou", a, a}).out, "1\n");
    EXPECT_EQ(run({"--pre=[", "--suf", "]", "--line=lf", a}).out, "[a]\n");
}

TEST_F(CliTest, HelpAndVersion)
{
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--output", "--append", "--separator", "--prefix", "--suffix", "--line-end", "--count",
                               "--size", "--skip", "--limit", "--part", "--jobs", "--progress", "--no-progress",
                               "--force", "--trim", "--lower", "--unique", "--unique=platform", "--tidy",
                               "--strip-notation", "--quiet", "--help",
                               "--version", "--format", "--match", "--negative", "--campaign", "--campaign-column",
                               "--ad-group", "--ad-group-column", "--name-only", "--bid", "--final-url", "--status",
                               "--no-ad-group-records", "--no-header", "--split", "--check", "--orders", "--column",
                               "--sheet", "--encoding", "Examples:"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(run({"-h"}).out, help.out);
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.starts_with("quorlen-cli ")) << version.out;
}

} // namespace
} // namespace quorlen::cli
