// The run as a whole: the lines the window writes, their format on any
// number of jobs, the output file, the progress line.

#include "tests/cli/cli_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlen::cli {
namespace {

TEST_F(CliTest, WritesWhatTheWindowWritesForTheSameFiles)
{
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::vector<std::string> files; // raw bytes of each keyword file
        std::vector<Lines> lines;       // what the window loads from them
    };
    const std::vector<Case> cases{
        {"TwoLists", {"a\r\nb\r\n", "x\ny"}, {{"a", "b"}, {"x", "y"}}},
        {"EmptyLinesAndBreaks", {"red\r\r\n", "\ncar\rbike\n", "z"}, {{"red", ""}, {"", "car", "bike"}, {"z"}}},
        {"EmptyFileTakesNoPart", {"a\nb\n", "", "c\n"}, {{"a", "b"}, {}, {"c"}}},
        {"EveryFileEmpty", {"", "\0tail"s}, {{}, {}}},
        // A UTF-8 mark is a signature, not a keyword's bytes: dropped, as
        // every list is read; the bytes behind it stay as they are.
        {"BytesAsTheyAre", {"\xEF\xBB\xBF\xFF\x01 \t\n\xC3\xA9", "x\0y"s}, {{"\xFF\x01 \t", "\xC3\xA9"}, {"x"}}},
        {"FiveLists", {"a\nb", "c", "\nd", "e\nf\ng", "h"}, {{"a", "b"}, {"c"}, {"", "d"}, {"e", "f", "g"}, {"h"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args;
        for (std::size_t k = 0; k < c.files.size(); ++k) {
            writeFile(dir_ / ("list" + std::to_string(k)), c.files[k]);
            args.push_back("list" + std::to_string(k));
        }
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 0) << c.name << o.err;
        EXPECT_EQ(o.out, testing_support::windowRunBytes(c.lines, dir_ / "window.txt")) << c.name;
    }
}

TEST_F(CliTest, FormatOptionsForEveryJobCount)
{
    const std::vector<Lines> columns{{"red", "", "blue"}, {"car", "bike"}, {"", "x y"}};
    const std::vector<std::string> files{list("1", columns[0]), list("2", columns[1]), list("3", columns[2])};
    struct Case {
        std::vector<std::string> options;
        LineFormat format;
    };
    const std::vector<Case> cases{
        {{}, {}},
        {{"--separator=+"}, {"+", "", "", "\r\n"}},
        {{"--separator="}, {"", "", "", "\r\n"}},
        {{"--separator", " - ", "--line-end", "lf"}, {" - ", "", "", "\n"}},
        {{"--prefix=[", "--suffix=]"}, {" ", "[", "]", "\r\n"}},
        {{"--prefix=\"", "--suffix=\"", "--line-end=lf"}, {" ", "\"", "\"", "\n"}},
        {{"--prefix", "-x", "--suffix=", "--line-end=crlf"}, {" ", "-x", "", "\r\n"}},
    };
    for (const Case& c : cases) {
        const std::string expected = testing_support::concat(testing_support::referenceLines(columns, c.format));
        for (const char* jobs : {"--jobs=1", "--jobs=2", "-j7"}) {
            std::vector<std::string> args = c.options;
            args.push_back(jobs);
            args.insert(args.end(), files.begin(), files.end());
            const Outcome o = run(args);
            EXPECT_EQ(o.code, 0) << o.err;
            EXPECT_EQ(o.out, expected) << testing::PrintToString(args);
        }
    }
}

TEST_F(CliTest, OutputFileIsReplacedOrAppendedTo)
{
    const std::string a = list("a", {"a", "b"});
    writeFile(dir_ / "out.txt", "old content that is longer\r\n");
    EXPECT_EQ(run({"-o", "out.txt", a}).code, 0);
    EXPECT_EQ(readFile(dir_ / "out.txt"), "a\r\nb\r\n");
    EXPECT_EQ(run({"--output=out.txt", "--append", "--line-end=lf", a}).code, 0);
    EXPECT_EQ(readFile(dir_ / "out.txt"), "a\r\nb\r\na\nb\n");
    EXPECT_EQ(run({"--append", "-oout.txt", "-j2", a}).code, 0);
    EXPECT_EQ(readFile(dir_ / "out.txt"), "a\r\nb\r\na\nb\na\r\nb\r\n");
}

TEST_F(CliTest, ProgressOnlyOnATerminalOrWhenAskedFor)
{
    const std::string a = list("a", {"a", "b", "c"});
    environment.errIsTerminal = false;
    EXPECT_EQ(run({"-o", "o.txt", a, a}).err, "");
    EXPECT_NE(run({"-o", "o.txt", "--progress", a, a}).err.find("100.0%  9 of 9 lines"), std::string::npos);
    environment.errIsTerminal = true;
    const std::string shown = run({"-o", "o.txt", a, a}).err;
    EXPECT_TRUE(shown.starts_with("\r")) << shown;
    EXPECT_TRUE(shown.ends_with("left\x1b[K\n")) << shown;
    EXPECT_NE(shown.find("100.0%  9 of 9 lines"), std::string::npos) << shown;
    EXPECT_EQ(run({"-o", "o.txt", "--no-progress", a, a}).err, "");
    environment.outIsTerminal = true;
    EXPECT_EQ(run({a, a}).err, "") << "lines on the terminal are progress enough";
}

} // namespace
} // namespace quorlen::cli
