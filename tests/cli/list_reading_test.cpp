// Keyword lists coming in: files and standard input, lists that hold no
// line, and the tidy rules applied as each list is read.

#include "tests/cli/cli_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlen::cli {
namespace {

TEST_F(CliTest, StandardInputIsAList)
{
    const std::string b = list("b", {"x", "y"});
    const Outcome o = run({"-", b}, "p\rq");
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, "p x\r\np y\r\nq x\r\nq y\r\n");
    EXPECT_EQ(run({b, "-"}, "").out, "x\r\ny\r\n");
}

TEST_F(CliTest, AnEmptyListIsNamedOnStandardError)
{
    writeFile(dir_ / "empty.txt", "");
    const Outcome o = run({list("a", {"a"}), "empty.txt"});
    EXPECT_EQ(o.out, "a\r\n");
    EXPECT_EQ(o.err, "quorlen-cli: note: empty.txt holds no line and takes no part\n");
}

// Lists as people paste them: stray blanks, capitals, repeats that only
// show after trimming or lowering, an empty line, bytes that are not UTF-8.
TEST_F(CliTest, TidyRulesApplyToEachListAsItIsRead)
{
    const std::string brands = list("brands.txt", {" Acme ", "acme", "ACME", "", "Zeta\t\tco", "", "\xC9" "COLE"});
    const std::string cities = list("cities.txt", {"İSTANBUL", "paris", "paris"});
    struct Case {
        std::vector<std::string> options;
        std::vector<Lines> columns; // the lists after the rules
        std::string err;
    };
    const std::vector<Case> cases{
        {{}, {{" Acme ", "acme", "ACME", "", "Zeta\t\tco", "", "\xC9" "COLE"}, {"İSTANBUL", "paris", "paris"}}, ""},
        {{"--trim"},
         {{"Acme", "acme", "ACME", "", "Zeta co", "", "\xC9" "COLE"}, {"İSTANBUL", "paris", "paris"}},
         "quorlen-cli: brands.txt: 2 lines trimmed\n"},
        {{"--lower"},
         {{" acme ", "acme", "acme", "", "zeta\t\tco", "", "\xC9" "cole"}, {"istanbul", "paris", "paris"}},
         "quorlen-cli: brands.txt: 4 lines lowered\nquorlen-cli: cities.txt: 1 line lowered\n"},
        {{"--unique"},
         {{" Acme ", "acme", "ACME", "", "Zeta\t\tco", "\xC9" "COLE"}, {"İSTANBUL", "paris"}},
         "quorlen-cli: brands.txt: 1 duplicate dropped\nquorlen-cli: cities.txt: 1 duplicate dropped\n"},
        {{"--trim", "--unique"},
         {{"Acme", "acme", "ACME", "", "Zeta co", "\xC9" "COLE"}, {"İSTANBUL", "paris"}},
         "quorlen-cli: brands.txt: 1 duplicate dropped, 2 lines trimmed\n"
         "quorlen-cli: cities.txt: 1 duplicate dropped\n"},
        {{"--tidy"},
         {{"acme", "", "zeta co", "\xC9" "cole"}, {"istanbul", "paris"}},
         "quorlen-cli: brands.txt: 3 duplicates dropped, 2 lines trimmed, 4 lines lowered\n"
         "quorlen-cli: cities.txt: 1 duplicate dropped, 1 line lowered\n"},
        {{"--tidy", "--quiet"}, {{"acme", "", "zeta co", "\xC9" "cole"}, {"istanbul", "paris"}}, ""},
        {{"-q", "--lower", "--trim", "--unique"}, {{"acme", "", "zeta co", "\xC9" "cole"}, {"istanbul", "paris"}}, ""},
    };
    for (const Case& c : cases) {
        for (const char* jobs : {"-j1", "-j2"}) {
            std::vector<std::string> args = c.options;
            args.insert(args.end(), {jobs, brands, cities});
            const Outcome o = run(args);
            EXPECT_EQ(o.code, 0) << testing::PrintToString(args);
            EXPECT_EQ(o.out, testing_support::concat(testing_support::referenceLines(c.columns, LineFormat{})))
                << testing::PrintToString(args);
            EXPECT_EQ(o.err, c.err) << testing::PrintToString(args);
        }
    }
    // A list the rules leave as it was is not named; standard input is "-".
    const Outcome o = run({"--tidy", "-", list("tidy.txt", {"a", "b"})}, "X\nx\n");
    EXPECT_EQ(o.out, "x a\r\nx b\r\n");
    EXPECT_EQ(o.err, "quorlen-cli: -: 1 duplicate dropped, 1 line lowered\n");
}

// Counts, sizes, parts, skip and limit all work on the tidied lists, so a
// job split into parts needs the same rules on every part.
TEST_F(CliTest, SelectionsCountTheTidiedLists)
{
    const std::vector<std::string> files{list("1", {"A", "a", " a", "", "b", "B "}), list("2", {"x", "x", "y  z", "Y z"})};
    const std::string whole = run({"--tidy", "-q", files[0], files[1]}).out;
    EXPECT_EQ(whole, "a x\r\na y z\r\nx\r\ny z\r\nb x\r\nb y z\r\n");
    EXPECT_EQ(run({"--tidy", "--count", files[0], files[1]}).out, "6\n");
    EXPECT_EQ(run({"--tidy", "--size", files[0], files[1]}).out, std::to_string(whole.size()) + "\n");
    EXPECT_EQ(run({"--tidy", "--part=2/3", files[0], files[1]}).out, "x\r\ny z\r\n");
    EXPECT_EQ(run({"--tidy", "--skip=3", "--limit=2", "-j2", files[0], files[1]}).out, "y z\r\nb x\r\n");
    // Notes go to standard error only: the answer stays a bare number.
    const Outcome count = run({"--unique", "--count", files[1]});
    EXPECT_EQ(count.out, "3\n");
    EXPECT_EQ(count.err, "quorlen-cli: 2: 1 duplicate dropped\n");
}

TEST_F(CliTest, QuietSilencesNotesButNotFailures)
{
    writeFile(dir_ / "empty.txt", "");
    const std::string a = list("a", {"a"});
    const Outcome quiet = run({"--quiet", a, "empty.txt"});
    EXPECT_EQ(quiet.out, "a\r\n");
    EXPECT_EQ(quiet.err, "");
    const Outcome failure = run({"-q", "--tidy", a, "missing.txt"});
    EXPECT_EQ(failure.code, 1);
    EXPECT_EQ(failure.err, "quorlen-cli: Cannot open file missing.txt: No such file or directory\n");
}

} // namespace
} // namespace quorlen::cli
