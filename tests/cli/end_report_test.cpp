// How a run ends: failures with the texts the window shows, a write that
// fails or a stop with the advice that finishes the job.

#include "tests/cli/cli_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace quorlen::cli {
namespace {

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

TEST_F(CliTest, AStopBeforeTheFirstBlockTellsHowToFinish)
{
    const std::string a = list("a", {"a", "b", "c"});
    std::atomic<int> stop{0};
    environment.stop = &stop;
    // A run reads the clock first once its output is open.
    environment.now = [&] {
        stop = SIGTERM;
        return std::chrono::steady_clock::now();
    };
    const Outcome o = run({"-o", "o.txt", "--skip=2", a, a});
    EXPECT_EQ(o.code, 128 + SIGTERM);
    EXPECT_EQ(o.err, "quorlen-cli: stopped after 0 of 7 lines; to finish: add --skip=2 --append\n");
    stop = 0;
    EXPECT_EQ(run({"--limit=4", a, a}).err, "quorlen-cli: stopped after 0 of 4 lines; to finish: add --skip=0 --limit=4 and "
                                            "append to the same output\n");
    stop = 0;
    EXPECT_EQ(run({"--limit=99", "--skip=1", a, a}).err, "quorlen-cli: stopped after 0 of 8 lines; to finish: add --skip=1 "
                                                       "--limit=8 and append to the same output\n");
}

// A stop signal before the output is open ends the run at once, quietly:
// nothing was written, so there is nothing to resume.
TEST_F(CliTest, AStopBeforeTheOutputOpensWritesNothing)
{
    const std::string a = list("a", {"a", "b", "c"});
    writeFile(dir_ / "old.txt", "old\r\n");
    std::atomic<int> stop{SIGINT};
    environment.stop = &stop;
    const std::vector<std::vector<std::string>> cases{
        {"-o", "new.txt", a}, {"-o", "old.txt", a, a}, {"-o", "old.txt", "--append", a}, {a, a}, {"-", a}, {"--count", a},
        {"--check", "--orders=all", a, a},
    };
    for (const auto& args : cases) {
        const Outcome o = run(args, "x\n");
        EXPECT_EQ(o.code, 128 + SIGINT) << testing::PrintToString(args);
        EXPECT_EQ(o.err, "") << testing::PrintToString(args);
        EXPECT_EQ(o.out, "") << testing::PrintToString(args);
    }
    EXPECT_FALSE(fs::exists(dir_ / "new.txt"));
    EXPECT_EQ(readFile(dir_ / "old.txt"), "old\r\n");
}

} // namespace
} // namespace quorlen::cli
