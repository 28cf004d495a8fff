#include "engine/core/engine_error.h"
#include "engine/live_run/combination_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace quorlen {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

struct Hooks {
    std::function<void()> onPump = [] {};
    std::function<bool()> onGoOn = [] { return true; };
    std::vector<std::string> progressTexts;
    std::vector<std::string> events; // "pump", "progress", "goOn" in call order
    bool recordEvents = false;

    void pump()
    {
        if (recordEvents)
            events.emplace_back("pump");
        onPump();
    }
    bool goOn()
    {
        if (recordEvents)
            events.emplace_back("goOn");
        return onGoOn();
    }
    void progress(std::string_view text)
    {
        if (recordEvents)
            events.emplace_back("progress");
        progressTexts.emplace_back(text);
    }
};

class CombinationRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("quorlen-run-" + std::to_string(::getpid()) + "-"
                                            + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / "out.txt").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    RunRequest request(const SlotCounts* counts = nullptr) const
    {
        RunRequest r;
        for (std::size_t k = 0; k < slots.size(); ++k)
            r.slots[k] = &slots[k];
        r.counts = counts ? *counts : effectiveCounts(r.slots);
        r.path = path_;
        return r;
    }

    RunEnd run(Hooks& hooks) { return runCombinations(request(), hooks); }

    std::string output() const
    {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::array<ListSlot, kMaxColumns> slots;
    fs::path dir_;
    std::string path_;
};

TEST_F(CombinationRunTest, SlotOneChangesSlowest)
{
    slots[0] = ListSlot({"a", "b"});
    slots[1] = ListSlot({"x", "y"});
    Hooks hooks;
    EXPECT_EQ(run(hooks), RunEnd::Completed);
    EXPECT_EQ(output(), "a x\r\na y\r\nb x\r\nb y\r\n");
    EXPECT_EQ(hooks.progressTexts, (Lines{"Done: 25%", "Done: 50%", "Done: 75%", "Done: 100%"}));
}

struct JoinCase {
    const char* name;
    std::array<Lines, kMaxColumns> lines;
    std::array<bool, kMaxColumns> used;
    const char* expected;
    friend void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }
};

class JoiningRule : public CombinationRunTest, public testing::WithParamInterface<JoinCase> {};

TEST_P(JoiningRule, SingleSpacesBetweenNonEmptyParts)
{
    const auto& c = GetParam();
    for (std::size_t k = 0; k < kMaxColumns; ++k)
        slots[k] = ListSlot(c.lines[k], c.used[k]);
    Hooks hooks;
    EXPECT_EQ(run(hooks), RunEnd::Completed);
    EXPECT_EQ(output(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoiningRule, testing::Values(
    JoinCase{"EmptyLineAddsNoLeadingSpace", {Lines{"red", ""}, Lines{"car"}}, {true, true},
             "red car\r\ncar\r\n"},
    JoinCase{"UnusedFirstSlot", {Lines{"ignored"}, Lines{"x"}, Lines{"y"}}, {false, true, true},
             "x y\r\n"},
    JoinCase{"EmptyMiddleLineOneSpace", {Lines{"a"}, Lines{""}, Lines{"c"}}, {true, true, true},
             "a c\r\n"},
    JoinCase{"NoSlotUsedGivesOneEmptyLine", {}, {}, "\r\n"},
    JoinCase{"AllPartsEmpty", {Lines{""}, Lines{""}, Lines{""}, Lines{""}, Lines{""}},
             {true, true, true, true, true}, "\r\n"},
    JoinCase{"OnlySlotFive", {Lines{}, Lines{}, Lines{}, Lines{}, Lines{"p", "q"}},
             {false, false, false, false, true}, "p\r\nq\r\n"},
    JoinCase{"EmptyFirstThenSlotFive", {Lines{""}, Lines{}, Lines{}, Lines{}, Lines{"z"}},
             {true, false, false, false, true}, "z\r\n"},
    JoinCase{"BlanksAreKept", {Lines{" a "}, Lines{"  "}}, {true, true}, " a    \r\n"},
    JoinCase{"AllFiveSlots", {Lines{"1"}, Lines{"2"}, Lines{"3"}, Lines{"4"}, Lines{"5", "6"}},
             {true, true, true, true, true}, "1 2 3 4 5\r\n1 2 3 4 6\r\n"},
    JoinCase{"BytesPassUnchanged",
             {Lines{std::string("\xE4\xF6\xFF\x01\x7F", 5)}, Lines{"%s %n \\ \" ' \t"}}, {true, true},
             "\xE4\xF6\xFF\x01\x7F %s %n \\ \" ' \t\r\n"}),
    [](const testing::TestParamInfo<JoinCase>& p) { return std::string(p.param.name); });

TEST_F(CombinationRunTest, UsedSlotWithoutLinesWritesNothing)
{
    { std::ofstream(path_) << "old content"; }
    slots[0] = ListSlot({"a"});
    slots[1] = ListSlot({}, true);
    Hooks hooks;
    EXPECT_EQ(run(hooks), RunEnd::Completed);
    EXPECT_TRUE(fs::exists(path_));
    EXPECT_EQ(output(), "");
    EXPECT_TRUE(hooks.progressTexts.empty());
}

TEST_F(CombinationRunTest, NegativeCountMakesNoPass)
{
    slots[0] = ListSlot({"a"});
    const SlotCounts counts{1, -3, 1, 1, 1};
    Hooks hooks;
    EXPECT_EQ(runCombinations(request(&counts), hooks), RunEnd::Completed);
    EXPECT_EQ(output(), "");
}

TEST_F(CombinationRunTest, PumpThenWriteThenProgressThenGoOnPerLine)
{
    slots[0] = ListSlot({"a", "b"});
    Hooks hooks;
    hooks.recordEvents = true;
    run(hooks);
    EXPECT_EQ(hooks.events, (Lines{"pump", "progress", "goOn", "pump", "progress", "goOn"}));
}

TEST_F(CombinationRunTest, StopAfterLineNLeavesExactlyNLines)
{
    slots[0] = ListSlot({"a", "b", "c"});
    slots[1] = ListSlot({"x", "y", "z"});
    for (int n = 1; n <= 9; ++n) {
        Hooks hooks;
        int lines = 0;
        hooks.onGoOn = [&] { return ++lines < n; };
        EXPECT_EQ(run(hooks), RunEnd::Stopped); // even after the last line
        const std::string all = "a x\r\na y\r\na z\r\nb x\r\nb y\r\nb z\r\nc x\r\nc y\r\nc z\r\n";
        EXPECT_EQ(output(), all.substr(0, static_cast<std::size_t>(n) * 5)) << "n " << n;
        EXPECT_EQ(hooks.progressTexts.size(), static_cast<std::size_t>(n));
    }
}

TEST_F(CombinationRunTest, StopAskedDuringFirstPumpStillWritesFirstLine)
{
    slots[0] = ListSlot({"a", "b"});
    Hooks hooks;
    bool stop = false;
    hooks.onPump = [&] { stop = true; };
    hooks.onGoOn = [&] { return !stop; };
    EXPECT_EQ(run(hooks), RunEnd::Stopped);
    EXPECT_EQ(output(), "a\r\n");
    EXPECT_EQ(hooks.progressTexts, Lines{"Done: 50%"});
}

TEST_F(CombinationRunTest, SlotFiveUntickedDuringFirstPumpRepeatsTheRest)
{
    slots[0] = ListSlot({"a", "b"});
    slots[4] = ListSlot({"p", "q", "r"});
    Hooks hooks;
    hooks.onPump = [&] { slots[4].setUsed(false); };
    run(hooks);
    EXPECT_EQ(output(), "a\r\na\r\na\r\nb\r\nb\r\nb\r\n");
    EXPECT_EQ(hooks.progressTexts.back(), "Done: 100%");
}

TEST_F(CombinationRunTest, EditsDuringPumpReachLaterParts)
{
    slots[0] = ListSlot({"a", "b"});
    slots[1] = ListSlot({"x", "y"});
    slots[2] = ListSlot({}, false);
    Hooks hooks;
    int pumps = 0;
    hooks.onPump = [&] {
        if (++pumps == 2) {
            slots[0].setLines({"A", "B"}); // slot 1's part is rebuilt only when its loop moves on
            slots[1].setLines({"X"});      // slot 2 loses line 1: reads as an empty line
            slots[2].setUsed(true);        // ticked, but its loop keeps its single pass
            slots[2].setLines({"t0", "t1"});
        }
    };
    run(hooks);
    // Line 2's slot-2 part was built before its pump; line 4 reads slot 2's
    // lost line 1 as empty.
    EXPECT_EQ(output(), "a x\r\na y\r\nB X t0\r\nB t0\r\n");
}

TEST_F(CombinationRunTest, LineLongerThanTheBufferIsWrittenWhole)
{
    const std::string longLine(OutputFile::kBufferSize * 2 + 17, 'k');
    slots[0] = ListSlot({"a", longLine});
    slots[1] = ListSlot({"b", "c"});
    Hooks hooks;
    run(hooks);
    EXPECT_EQ(output(), "a b\r\na c\r\n" + longLine + " b\r\n" + longLine + " c\r\n");
}

TEST_F(CombinationRunTest, ManyLinesFlushInOrder)
{
    Lines first, second;
    for (int i = 0; i < 300; ++i)
        first.push_back("first" + std::to_string(i));
    for (int i = 0; i < 400; ++i)
        second.push_back("second" + std::to_string(i));
    slots[0] = ListSlot(first);
    slots[1] = ListSlot(second);
    Hooks hooks;
    run(hooks);
    std::string expected;
    for (const auto& a : first)
        for (const auto& b : second)
            expected += a + " " + b + "\r\n";
    EXPECT_EQ(output(), expected);
    EXPECT_EQ(hooks.progressTexts.back(), "Done: 100%");
}

TEST_F(CombinationRunTest, UnwritableDestinationThrowsNamingPathAndReason)
{
    path_ = (dir_ / "no" / "such" / "out.txt").string();
    slots[0] = ListSlot({"a"});
    Hooks hooks;
    try {
        run(hooks);
        FAIL() << "no exception";
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + path_ + ": No such file or directory");
    }
    EXPECT_TRUE(hooks.progressTexts.empty());
}

TEST_F(CombinationRunTest, FullDiskStopsTheRunWithAnError)
{
    path_ = "/dev/full";
    slots[0] = ListSlot({"a", "b"});
    Hooks hooks;
    try {
        run(hooks);
        FAIL() << "no exception";
    } catch (const EngineError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot write file /dev/full: No space left on device");
    }
}

TEST_F(CombinationRunTest, FullDiskOnALongLineIsReported)
{
    path_ = "/dev/full";
    slots[0] = ListSlot({std::string(OutputFile::kBufferSize + 1, 'x')});
    Hooks hooks;
    EXPECT_THROW(run(hooks), EngineError);
}

TEST_F(CombinationRunTest, ExceptionFromAHookKeepsLinesWritten)
{
    slots[0] = ListSlot({"a", "b", "c"});
    Hooks hooks;
    int pumps = 0;
    hooks.onPump = [&] {
        if (++pumps == 3)
            throw std::runtime_error("host failed");
    };
    EXPECT_THROW(run(hooks), std::runtime_error);
    EXPECT_EQ(output(), "a\r\nb\r\n");
}

} // namespace
} // namespace quorlen
