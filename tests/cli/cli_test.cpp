// quorlen-cli in process: arguments and streams in, exit code out.

#include "cli_run.h"
#include "sequence_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace quorlen::cli {
namespace {

namespace fs = std::filesystem;
using testing_support::Lines;

struct Outcome {
    int code = 0;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class CliTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("quorlen-cli-" + std::to_string(::getpid()) + "-"
                                            + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override
    {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(dir_);
    }

    // Runs the command with standard input, output and error as files.
    Outcome run(std::vector<std::string> args, const std::string& input = {})
    {
        writeFile(dir_ / ".in", input);
        const int in = ::open((dir_ / ".in").c_str(), O_RDONLY | O_CLOEXEC);
        const int out = ::open((dir_ / ".out").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int err = ::open((dir_ / ".err").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        environment.in = in;
        environment.out = out;
        environment.err = err;
        Outcome o;
        o.code = runCli(args, environment);
        ::close(in);
        ::close(out);
        ::close(err);
        o.out = readFile(dir_ / ".out");
        o.err = readFile(dir_ / ".err");
        return o;
    }

    // The lines as a keyword file, CR LF after each.
    std::string list(const std::string& name, const Lines& lines)
    {
        std::string bytes;
        for (const auto& l : lines)
            bytes += l + "\r\n";
        writeFile(dir_ / name, bytes);
        return name;
    }

    fs::path dir_;
    Environment environment;
};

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
        {"BytesAsTheyAre", {"\xEF\xBB\xBF\xFF\x01 \t\n\xC3\xA9", "x\0y"s}, {{"\xEF\xBB\xBF\xFF\x01 \t", "\xC3\xA9"}, {"x"}}},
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

// Every selection is a slice of the whole output, and parts 1..N put
// together are the whole output, whatever the jobs.
TEST_F(CliTest, PartsSkipAndLimitAreSlicesOfTheWholeOutput)
{
    const std::vector<std::string> files{list("1", {"a", "", "ccc"}), list("2", {"x", "yy", "", "z", "w"}),
                                         list("3", {"", "7", "88"})};
    const std::string whole = run(files).out;
    const Lines lines = [&] {
        Lines out;
        std::size_t at = 0;
        while (at < whole.size()) {
            const std::size_t end = whole.find("\r\n", at) + 2;
            out.push_back(whole.substr(at, end - at));
            at = end;
        }
        return out;
    }();
    ASSERT_EQ(lines.size(), 45u);
    const auto slice = [&](std::size_t from, std::size_t to) { return testing_support::concat(lines, from, to); };
    for (const std::string parts : {"1", "2", "7", "45", "46", "100"}) {
        std::string joined;
        const std::size_t n = std::stoul(parts);
        for (std::size_t k = 1; k <= n; ++k) {
            const std::string part = "--part=" + std::to_string(k) + "/" + parts;
            const Outcome o = run({part, "-j2", files[0], files[1], files[2]});
            EXPECT_EQ(o.out, slice((k - 1) * 45 / n, k * 45 / n)) << part;
            EXPECT_EQ(run({part, "--count", files[0], files[1], files[2]}).out, std::to_string(k * 45 / n - (k - 1) * 45 / n) + "\n");
            joined += o.out;
        }
        EXPECT_EQ(joined, whole) << parts;
    }
    struct Slice {
        std::vector<std::string> options;
        std::size_t from, to;
    };
    for (const Slice& s : {Slice{{"--skip=10"}, 10, 45}, Slice{{"--limit=4"}, 0, 4}, Slice{{"--skip=3", "--limit=5"}, 3, 8},
                           Slice{{"--skip=45"}, 45, 45}, Slice{{"--skip=99999999999999999999999"}, 45, 45},
                           Slice{{"--limit=0"}, 0, 0}, Slice{{"--part=2/3", "--skip=2", "--limit=100"}, 17, 30},
                           Slice{{"--part=3/3", "--skip=1", "--limit=2"}, 31, 33}}) {
        for (const char* jobs : {"-j1", "-j2", "-j7"}) {
            std::vector<std::string> args = s.options;
            args.insert(args.end(), {jobs, files[0], files[1], files[2]});
            EXPECT_EQ(run(args).out, slice(s.from, s.to)) << testing::PrintToString(args);
            args.push_back("--size");
            EXPECT_EQ(run(args).out, std::to_string(slice(s.from, s.to).size()) + "\n") << testing::PrintToString(args);
        }
    }
}

TEST_F(CliTest, CountAndSizeAreExactAtAnySize)
{
    Lines tenThousand;
    for (int i = 0; i < 10000; ++i)
        tenThousand.push_back(std::to_string(i % 10));
    const std::string f = list("f", tenThousand);
    EXPECT_EQ(run({"--count", f, f, f, f, f}).out, "100000000000000000000\n");
    // Every line "d d d d d\r\n": 11 bytes.
    EXPECT_EQ(run({"--size", f, f, f, f, f}).out, "1100000000000000000000\n");
    EXPECT_EQ(run({"--count", "--part=3/7", f, f, f, f, f}).out, "14285714285714285714\n");
    EXPECT_EQ(run({"--count", "--skip=99999999999999999990", f, f, f, f, f}).out, "10\n");
    EXPECT_EQ(run({"--size", "--skip=99999999999999999990", "--prefix=ab", f, f, f, f, f}).out, "130\n");
    EXPECT_EQ(run({"--skip=99999999999999999998", "--line-end=lf", f, f, f, f, f}).out, "9 9 9 9 8\n9 9 9 9 9\n");
}

TEST_F(CliTest, UsageErrorsExitTwoWithAHint)
{
    const std::string a = list("a", {"a"});
    const std::vector<std::vector<std::string>> cases{
        {"--bogus", a},      {"-q", a},           {},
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

TEST_F(CliTest, HelpAndVersion)
{
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--output", "--append", "--separator", "--prefix", "--suffix", "--line-end", "--count",
                               "--size", "--skip", "--limit", "--part", "--jobs", "--progress", "--no-progress",
                               "--force", "--help", "--version", "Examples:"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(run({"-h"}).out, help.out);
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.starts_with("quorlen-cli ")) << version.out;
}

TEST_F(CliTest, FailuresExitOneWithTheWindowsTexts)
{
    const std::string a = list("a", {"a"});
    fs::create_directories(dir_ / "folder");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases{
        {{"missing.txt", a}, "quorlen-cli: Cannot open file missing.txt: No such file or directory\n"},
        {{a, "folder"}, "quorlen-cli: Cannot open file folder: Is a directory\n"},
        {{"-o", "no/such/out.txt", a}, "quorlen-cli: Cannot create file no/such/out.txt: No such file or directory\n"},
        {{"-o", "folder", a}, "quorlen-cli: Cannot create file folder: Is a directory\n"},
        {{"-o", "/dev/full", a},
         "quorlen-cli: Cannot write file /dev/full: No space left on device\n"
         "quorlen-cli: 0 of 1 lines are in /dev/full; to finish: add --skip=0 --append\n"},
        {{"-o", "/dev/full", "-j2", a, a},
         "quorlen-cli: Cannot write file /dev/full: No space left on device\n"
         "quorlen-cli: 0 of 1 lines are in /dev/full; to finish: add --skip=0 --append\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.code, 1) << testing::PrintToString(c.args);
        EXPECT_EQ(o.err, c.err);
    }
    EXPECT_FALSE(fs::exists(dir_ / "no"));
}

TEST_F(CliTest, StandardOutputFailures)
{
    const std::string a = list("a", {"a", "b"});
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    environment.out = full;
    const auto runInto = [&](std::vector<std::string> args) {
        const int err = ::open((dir_ / ".err").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        environment.err = err;
        const int code = runCli(args, environment);
        ::close(err);
        return Outcome{code, {}, readFile(dir_ / ".err")};
    };
    const std::string failed = "quorlen-cli: Cannot write standard output: No space left on device\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases{
        {{a}, failed + "quorlen-cli: 0 of 2 lines went to standard output; to finish: add --skip=0 and append to the same output\n"},
        {{"--count", a}, failed},
        {{"-j2", a, a}, failed + "quorlen-cli: 0 of 4 lines went to standard output; to finish: add --skip=0 and append to the same output\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = runInto(c.args);
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err, c.err);
    }
    ::close(full);

    // A reader that has gone ends the run quietly.
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    ::close(pipe[0]);
    std::signal(SIGPIPE, SIG_IGN);
    environment.out = pipe[1];
    const Outcome o = runInto({a, a, a});
    ::close(pipe[1]);
    EXPECT_EQ(o.code, 128 + SIGPIPE);
    EXPECT_EQ(o.err, "");
}

// A file that cannot grow (a size limit here, a full disk alike): the run
// ends with the failure and the advice that finishes the job once there is
// room, and the file holds exactly the whole lines that fitted.
TEST_F(CliTest, AFailedWriteKeepsWholeLinesAndTellsHowToFinish)
{
    const std::string a = list("a", {"alpha", "beta", "", "gamma delta"});
    const std::string b = list("b", {"one", "two", "three"});
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // The limit holds for standard error's file too: room for the messages.
    struct Case {
        std::string jobs;
        std::vector<std::string> selection;
        std::size_t skip;
        bool limited;
        rlim_t fileLimit;
    };
    const std::vector<Case> cases{
        {"-j1", {}, 0, false, 200},
        {"-j2", {}, 0, false, 333},
        {"-j7", {"--skip=5", "--limit=20"}, 5, true, 210},
    };
    for (const Case& c : cases) {
        const auto command = [&](std::vector<std::string> options) {
            std::vector<std::string> args{c.jobs};
            args.insert(args.end(), options.begin(), options.end());
            args.insert(args.end(), {a, b, b});
            return args;
        };
        std::vector<std::string> selected = c.selection;
        const std::string whole = run(command(selected)).out;
        selected.insert(selected.end(), {"-o", "out.txt"});
        rlimit small = old;
        small.rlim_cur = c.fileLimit;
        ::setrlimit(RLIMIT_FSIZE, &small);
        const Outcome failed = run(command(selected));
        ::setrlimit(RLIMIT_FSIZE, &old);

        std::size_t lines = 0;
        std::size_t bytes = 0;
        for (std::size_t end; (end = whole.find('\n', bytes)) != std::string::npos && end < c.fileLimit; ++lines)
            bytes = end + 1;
        const auto total = static_cast<std::size_t>(std::count(whole.begin(), whole.end(), '\n'));
        ASSERT_LT(lines, total) << c.jobs;
        EXPECT_EQ(failed.code, 1) << c.jobs;
        EXPECT_EQ(readFile(dir_ / "out.txt"), whole.substr(0, bytes)) << c.jobs;
        std::vector<std::string> finish{"--skip=" + std::to_string(c.skip + lines)};
        if (c.limited)
            finish.push_back("--limit=" + std::to_string(total - lines));
        finish.push_back("--append");
        std::string advice = "add";
        for (const std::string& option : finish)
            advice += " " + option;
        EXPECT_EQ(failed.err, "quorlen-cli: Cannot write file out.txt: File too large\nquorlen-cli: " + std::to_string(lines)
                                  + " of " + std::to_string(total) + " lines are in out.txt; to finish: " + advice + "\n")
            << c.jobs;

        // The advice, taken as it stands, finishes the job.
        finish.insert(finish.end(), {"-o", "out.txt"});
        EXPECT_EQ(run(command(finish)).code, 0) << c.jobs;
        EXPECT_EQ(readFile(dir_ / "out.txt"), whole) << c.jobs;
    }
    std::signal(SIGXFSZ, previous);
}

TEST_F(CliTest, RefusesARunThatCannotFitUnlessForced)
{
    const std::string a = list("a", {"alpha", "beta"});
    std::uint64_t free = 10;
    environment.freeBytes = [&](int) { return std::optional<std::uint64_t>(free); };
    // "alpha alpha\r\n" ... : 4 lines, 13 + 12 + 12 + 11 = 48 bytes.
    const Outcome refused = run({"-o", "out.txt", a, a});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "quorlen-cli: not enough space for out.txt: the output needs 48 bytes, its file system has 10 "
                           "free; write a smaller selection with --limit or --part, or use --force to write anyway\n");
    EXPECT_FALSE(fs::exists(dir_ / "out.txt"));

    EXPECT_EQ(run({"-o", "out.txt", "--force", a, a}).code, 0);
    EXPECT_EQ(fs::file_size(dir_ / "out.txt"), 48u);
    EXPECT_EQ(run({"-o", "out.txt", "--limit=1", a, a}).code, 0) << "13 bytes fit in what the old file frees";
    EXPECT_EQ(readFile(dir_ / "out.txt"), "alpha alpha\r\n");

    const std::string before = readFile(dir_ / "out.txt");
    free = 0;
    const Outcome appending = run({"-o", "out.txt", "--append", a, a});
    EXPECT_EQ(appending.code, 1);
    EXPECT_EQ(readFile(dir_ / "out.txt"), before) << "a refused run changes nothing";
    free = 47;
    EXPECT_EQ(run({"-o", "out.txt", a, a, "--size"}).out, "48\n") << "--size needs no space";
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

TEST_F(CliTest, AStopBeforeTheFirstBlockTellsHowToFinish)
{
    const std::string a = list("a", {"a", "b", "c"});
    std::atomic<int> stop{SIGTERM};
    environment.stop = &stop;
    const Outcome o = run({"-o", "o.txt", "--skip=2", a, a});
    EXPECT_EQ(o.code, 128 + SIGTERM);
    EXPECT_EQ(o.err, "quorlen-cli: stopped after 0 of 7 lines; to finish: add --skip=2 --append\n");
    EXPECT_EQ(run({"--limit=4", a, a}).err, "quorlen-cli: stopped after 0 of 4 lines; to finish: add --skip=0 --limit=4 and "
                                            "append to the same output\n");
    EXPECT_EQ(run({"--limit=99", "--skip=1", a, a}).err, "quorlen-cli: stopped after 0 of 8 lines; to finish: add --skip=1 "
                                                       "--limit=8 and append to the same output\n");
}

} // namespace
} // namespace quorlen::cli
