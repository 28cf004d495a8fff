// Keyword lists coming in: files and standard input, their encodings,
// lists that hold no line, and the tidy rules applied as each list is read.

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

// Every list is read as text the same way, from a file or standard input:
// marks, UTF-16 and a NUL, told on standard error under the list's name.
TEST_F(CliTest, EncodingsOfFilesAndStandardInput)
{
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
        std::string out;  // with b.txt ("x") as the second list, LF line ends
        std::string note; // after "quorlen-cli: <list>: "; for a code of 1 the error
        int code = 0;
    };
    const std::vector<Case> cases{
        {"Utf8MarkDropped", "\xEF\xBB\xBF" "caf\xC3\xA9\r\nb", "caf\xC3\xA9 x\nb x\n", ""},
        {"Utf16LittleEndian", utf16(u"caf\u00E9\r\n\U0001F600", false), "caf\xC3\xA9 x\n\xF0\x9F\x98\x80 x\n",
         "read as UTF-16"},
        {"Utf16BigEndian", utf16(u"\u00E9\n\u4E2D", true), "\xC3\xA9 x\n\xE4\xB8\xAD x\n", "read as UTF-16"},
        {"NulEndsTheList", "a\nb\0c\nd"s, "a x\nb x\n",
         "a NUL character on line 2 ends the list; what follows it is left out"},
        {"Utf16WithoutMark", utf16(u"red\nblue\n", false, false), "",
         "looks like UTF-16 without a byte-order mark; save it as UTF-8, or as UTF-16 with a mark", 1},
        {"UnpairedSurrogate", utf16(u"a\nb\n\xD83D", false), "", "line 3: an unpaired UTF-16 surrogate (0xD83D)", 1},
    };
    const std::string b = list("b.txt", {"x"});
    for (const Case& c : cases) {
        writeFile(dir_ / "kp.txt", c.bytes);
        for (const std::string& name : {std::string("kp.txt"), std::string("-")}) {
            for (const bool quiet : {false, true}) {
                std::vector<std::string> args{"--line-end=lf", name, b};
                if (quiet)
                    args.insert(args.begin(), "-q");
                const Outcome o = run(args, c.bytes);
                EXPECT_EQ(o.code, c.code) << c.name << " " << name;
                EXPECT_EQ(o.out, c.out) << c.name << " " << name;
                const bool told = !c.note.empty() && (c.code != 0 || !quiet); // -q never silences an error
                EXPECT_EQ(o.err, told ? "quorlen-cli: " + name + ": " + c.note + "\n" : "") << c.name << " " << name;
            }
        }
    }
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
