#include "engine/sequence/combination_sequence.h"
#include "engine/writer/block_buffer.h"
#include "engine/writer/sequence_writer.h"
#include "engine/core/memory_size.h"
#include "tests/engine/support/sequence_reference.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace quorlen {
namespace {

using namespace testing_support;
namespace fs = std::filesystem;

class SequenceWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        path_ = fs::temp_directory_path() / ("quorlen-writer-" + std::to_string(::getpid()) + "-"
                                             + testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    void TearDown() override { fs::remove(path_); }

    // Writes the range into a fresh file and returns the file's bytes.
    std::string write(const CombinationSequence& sequence, const LineRange& range, const WriteOptions& options,
                      WriteResult* result = nullptr, const std::atomic<int>* stop = nullptr,
                      const WrittenHook& hook = {})
    {
        static const std::atomic<int> never{0};
        const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        EXPECT_GE(fd, 0);
        const WriteResult r = writeLines(sequence, range, fd, stop ? *stop : never, options, hook);
        ::close(fd);
        if (result)
            *result = r;
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path path_;
};

// Columns whose lines vary in length, with empty lines, and a short last
// column, so blocks start and end inside runs of every column.
const std::vector<Lines> kColumns{{"alpha", "", "be"}, {"x", "yy", "", "zzz"}, {std::string(40, 'L'), "", "q"}};

TEST_F(SequenceWriterTest, SameBytesForEveryJobCountBlockSizeAndRange)
{
    const LineFormat format{"-", "[", "]", "\n"};
    const CombinationSequence sequence(paddedColumns(kColumns), format);
    const Lines expected = referenceLines(kColumns, format);
    const std::size_t total = expected.size();
    struct Range {
        std::size_t first, count;
    };
    for (const Range range : {Range{0, total}, Range{5, 17}, Range{1, total - 2}, Range{total - 1, 1}, Range{7, 0}})
        for (const std::size_t blockBytes : {std::size_t{1}, std::size_t{30}, std::size_t{100}, std::size_t{1} << 20})
            for (const unsigned jobs : {1u, 2u, 7u}) {
                WriteResult result;
                const std::string written = write(sequence, {range.first, range.count}, {jobs, blockBytes}, &result);
                ASSERT_EQ(written, concat(expected, range.first, range.first + range.count))
                    << "first " << range.first << " count " << range.count << " block " << blockBytes << " jobs " << jobs;
                EXPECT_EQ(result.end, RunEnd::Completed);
                EXPECT_EQ(result.linesWritten, WideCount(range.count));
            }
}

// Runs one after another on the same kept buffers (a split output's files)
// write what runs with their own do: the job count grows and shrinks, the
// blocks grow to a long line and shrink again, a run may be empty.
TEST_F(SequenceWriterTest, BuffersKeptFromRunToRunWriteTheSameBytes)
{
    // A line longer than a buffer's first 2 MiB between short ones.
    const std::vector<Lines> columns{{"a", "bb", "c"}, {"x", std::string((2 << 20) + 1, 'W'), ""}};
    const LineFormat format{" ", "", "", "\n"};
    const CombinationSequence sequence(paddedColumns(columns), format);
    const Lines expected = referenceLines(columns, format);
    BlockBuffers kept;
    std::size_t first = 0;
    for (const std::size_t count : {std::size_t{1}, std::size_t{0}, std::size_t{3}, std::size_t{5}}) {
        for (const unsigned jobs : {3u, 1u, 2u}) {
            WriteOptions options{jobs, 100};
            options.buffers = &kept;
            ASSERT_EQ(write(sequence, {first, count}, options), concat(expected, first, first + count))
                << "from " << first << " jobs " << jobs;
        }
        first += count;
    }
}

TEST_F(SequenceWriterTest, StopLeavesExactlyTheLinesReported)
{
    const CombinationSequence sequence(paddedColumns(kColumns), LineFormat{});
    const Lines expected = referenceLines(kColumns, LineFormat{});
    for (const unsigned jobs : {1u, 2u, 7u}) {
        std::atomic<int> stop{0};
        int blocks = 0;
        WideCount linesAtStop;
        WriteResult result;
        const std::string written = write(sequence, {0, expected.size()}, {jobs, 20}, &result, &stop,
                                          [&](const WideCount& lines) {
                                              if (++blocks == 3) {
                                                  stop = 2;
                                                  linesAtStop = lines;
                                              }
                                          });
        EXPECT_EQ(result.end, RunEnd::Stopped) << jobs;
        EXPECT_EQ(result.error, 0) << jobs;
        // Blocks that other jobs formed before the stop are not written.
        EXPECT_EQ(result.linesWritten, linesAtStop) << jobs;
        ASSERT_TRUE(result.linesWritten.fitsIn64());
        const std::size_t n = heldSize(result.linesWritten.low64());
        EXPECT_GE(n, 3u);
        EXPECT_LT(n, expected.size());
        EXPECT_EQ(written, concat(expected, 0, n)) << jobs;
    }
}

TEST_F(SequenceWriterTest, WriteFailureEndsEveryJobAndIsReportedOnce)
{
    const CombinationSequence sequence(paddedColumns(kColumns), LineFormat{});
    for (const unsigned jobs : {1u, 2u, 7u}) {
        const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        const std::atomic<int> stop{0};
        const WriteResult result = writeLines(sequence, {0, sequence.lineCount()}, fd, stop, {jobs, 16});
        ::close(fd);
        EXPECT_EQ(result.end, RunEnd::Stopped);
        EXPECT_EQ(result.error, ENOSPC);
        EXPECT_EQ(result.linesWritten, WideCount(0));
    }
}

// Runs the writer on a thread of its own and waits a bounded time, so a
// writer that hangs fails the test instead of hanging it.
template <typename Run>
WriteResult withinBound(Run run)
{
    auto done = std::async(std::launch::async, run);
    if (done.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
        ADD_FAILURE() << "the writer did not return";
        std::fflush(nullptr);
        std::_Exit(1); // a thread that never returns cannot be joined
    }
    return done.get();
}

// A sequence whose jobs meet a fault. From the `armAfter`-th block formed
// on, the chosen thread (the writer's caller, or any other) meets it the
// next time it forms a block or reports one written; every other thread
// waits before forming until then, so the chosen one is sure to take a
// block, and no order of the threads can hide the fault.
class FaultySource final : public LineSource {
public:
    enum class Where { Form, Hook };
    enum class Who { Caller, Helper };

    FaultySource(const LineSource& inner, Where where, Who who, std::exception_ptr fault, int armAfter)
        : inner_(inner), where_(where), who_(who), fault_(std::move(fault)), armAfter_(armAfter)
    {
    }

    void callerIsThisThread() { caller_ = std::this_thread::get_id(); }

    WideCount lineCount() const override { return inner_.lineCount(); }
    WideCount bytesBefore(const WideCount& n) const override { return inner_.bytesBefore(n); }
    char* form(const WideCount& first, std::uint64_t count, char* out) const override
    {
        std::unique_lock lock(mutex_);
        if (++forms_ > armAfter_ && !hit_) {
            if (chosen()) {
                hit_ = true;
                hitThread_ = std::this_thread::get_id();
                hitChanged_.notify_all();
                if (where_ == Where::Form)
                    std::rethrow_exception(fault_);
            } else {
                hitChanged_.wait_for(lock, std::chrono::seconds(10), [&] { return hit_; });
            }
        }
        lock.unlock();
        return inner_.form(first, count, out);
    }

    WrittenHook hook()
    {
        return [this](const WideCount&) {
            const std::lock_guard lock(mutex_);
            if (where_ == Where::Hook && hit_ && !thrown_ && std::this_thread::get_id() == hitThread_) {
                thrown_ = true;
                std::rethrow_exception(fault_);
            }
        };
    }

private:
    bool chosen() const { return (std::this_thread::get_id() == caller_) == (who_ == Who::Caller); }

    const LineSource& inner_;
    const Where where_;
    const Who who_;
    const std::exception_ptr fault_;
    const int armAfter_;
    std::thread::id caller_;
    mutable std::mutex mutex_;
    mutable std::condition_variable hitChanged_;
    mutable int forms_ = 0;
    mutable bool hit_ = false;
    mutable std::thread::id hitThread_;
    bool thrown_ = false;
};

TEST_F(SequenceWriterTest, AFaultInAnyJobEndsEveryJobOnceAndKeepsWholeLines)
{
    // Short lines in small blocks: many blocks, so every job takes some.
    const std::vector<Lines> columns{Lines(40, "word"), {"alpha", "", "be", std::string(30, 'L')}};
    const CombinationSequence sequence(paddedColumns(columns), LineFormat{});
    const Lines expected = referenceLines(columns, LineFormat{});
    struct Fault {
        const char* name;
        std::exception_ptr exception;
        int error;
        std::string message;
    };
    const Fault faults[]{
        {"an allocation", std::make_exception_ptr(std::bad_alloc()), ENOMEM, ""},
        {"an error of its own", std::make_exception_ptr(std::runtime_error("the hook broke")), EIO, "the hook broke"},
        {"a system error", std::make_exception_ptr(std::system_error(ENOSPC, std::generic_category())), ENOSPC, ""},
    };
    using Where = FaultySource::Where;
    using Who = FaultySource::Who;
    for (const Fault& fault : faults)
        for (const Where where : {Where::Form, Where::Hook})
            for (const Who who : {Who::Caller, Who::Helper})
                for (const unsigned jobs : {1u, 2u, 7u}) {
                    if (who == Who::Helper && jobs == 1)
                        continue;
                    const std::string name = std::string(fault.name) + (where == Where::Form ? " forming" : " in the hook")
                                             + (who == Who::Caller ? " on the caller" : " on a helper") + ", jobs "
                                             + std::to_string(jobs);
                    FaultySource source(sequence, where, who, fault.exception, 3);
                    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
                    ASSERT_GE(fd, 0);
                    const std::atomic<int> stop{0};
                    const WriteResult result = withinBound([&] {
                        source.callerIsThisThread();
                        return writeLines(source, {0, source.lineCount()}, fd, stop, {jobs, 64}, source.hook());
                    });
                    ::close(fd);
                    EXPECT_EQ(result.end, RunEnd::Stopped) << name;
                    EXPECT_EQ(result.error, fault.error) << name;
                    EXPECT_EQ(result.message, fault.message) << name;
                    ASSERT_TRUE(result.linesWritten.fitsIn64());
                    const std::size_t n = heldSize(result.linesWritten.low64());
                    EXPECT_LT(n, expected.size()) << name;
                    std::ifstream in(path_, std::ios::binary);
                    const std::string written{std::istreambuf_iterator<char>(in), {}};
                    EXPECT_EQ(written, concat(expected, 0, n)) << name;
                }
}

// The most lines from the start whose bytes fit in `room`.
std::size_t wholeLinesIn(const Lines& lines, std::size_t room)
{
    std::size_t n = 0;
    for (std::size_t used = 0; n < lines.size() && used + lines[n].size() <= room; ++n)
        used += lines[n].size();
    return n;
}

// A file that cannot grow past 200 bytes: the block that crosses the limit
// is written in part, and the run must keep the whole lines of that part
// and no more, whatever the block size.
TEST_F(SequenceWriterTest, AFailedWriteKeepsEveryWholeLineThatReachedTheFile)
{
    const CombinationSequence sequence(paddedColumns(kColumns), LineFormat{});
    const Lines expected = referenceLines(kColumns, LineFormat{});
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    for (const bool appending : {false, true})
        for (const std::size_t blockBytes : {std::size_t{50}, std::size_t{1} << 20})
            for (const unsigned jobs : {1u, 2u, 7u}) {
                const std::string kept = appending ? "kept\n" : "";
                std::ofstream(path_, std::ios::binary) << kept;
                const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | (appending ? O_APPEND : O_TRUNC));
                ASSERT_GE(fd, 0);
                rlimit small = old;
                small.rlim_cur = 200;
                ::setrlimit(RLIMIT_FSIZE, &small);
                const std::atomic<int> stop{0};
                const WriteResult result = writeLines(sequence, {0, sequence.lineCount()}, fd, stop, {jobs, blockBytes});
                ::setrlimit(RLIMIT_FSIZE, &old);
                ::close(fd);
                const std::size_t n = wholeLinesIn(expected, 200 - kept.size());
                EXPECT_EQ(result.error, EFBIG);
                EXPECT_EQ(result.end, RunEnd::Stopped);
                EXPECT_FALSE(result.partialLine);
                EXPECT_EQ(result.linesWritten, WideCount(n)) << "block " << blockBytes << " jobs " << jobs;
                std::ifstream in(path_, std::ios::binary);
                const std::string written{std::istreambuf_iterator<char>(in), {}};
                EXPECT_EQ(written, kept + concat(expected, 0, n)) << "block " << blockBytes << " jobs " << jobs;
            }
    std::signal(SIGXFSZ, previous);
}

// A pipe cannot take back part of a line: the lines counted are the whole
// ones, and the result says a part followed them.
TEST_F(SequenceWriterTest, APipeThatFailsMidLineIsSaidToHoldPartOfOne)
{
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ASSERT_GE(::fcntl(ends[1], F_SETFL, O_NONBLOCK), 0);
    // A pipe of one page, smaller than the writer's first piece, so the
    // piece is cut where the pipe is full rather than at a line end.
    ASSERT_GT(::fcntl(ends[1], F_SETPIPE_SZ, static_cast<int>(::sysconf(_SC_PAGESIZE))), 0);
    const int room = ::fcntl(ends[1], F_GETPIPE_SZ);
    ASSERT_GT(room, 0);
    // More than the pipe holds, so the write that fills it fails with EAGAIN
    // part way through a line.
    std::vector<Lines> columns = kColumns;
    columns.push_back(Lines(static_cast<std::size_t>(room) / 50, "filler"));
    const CombinationSequence big(paddedColumns(columns), LineFormat{});
    const std::atomic<int> stop{0};
    const WriteResult result = writeLines(big, {0, big.lineCount()}, ends[1], stop, {1, std::size_t{1} << 20});
    std::string taken(static_cast<std::size_t>(room) + 1, '\0');
    const ssize_t n = ::read(ends[0], taken.data(), taken.size());
    ::close(ends[0]);
    ::close(ends[1]);
    ASSERT_EQ(n, room);
    taken.resize(static_cast<std::size_t>(n));
    EXPECT_EQ(result.error, EAGAIN);
    const Lines all = referenceLines(columns, LineFormat{});
    const std::size_t whole = wholeLinesIn(all, taken.size());
    EXPECT_EQ(result.linesWritten, WideCount(whole));
    EXPECT_EQ(result.partialLine, concat(all, 0, whole).size() < taken.size());
    EXPECT_EQ(taken, concat(all, 0, all.size()).substr(0, taken.size()));
}

} // namespace
} // namespace quorlen
