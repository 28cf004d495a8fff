#include "combination_sequence.h"
#include "sequence_reference.h"
#include "sequence_writer.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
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

TEST_F(SequenceWriterTest, StopLeavesExactlyTheLinesReported)
{
    const CombinationSequence sequence(paddedColumns(kColumns), LineFormat{});
    const Lines expected = referenceLines(kColumns, LineFormat{});
    for (const unsigned jobs : {1u, 2u, 7u}) {
        std::atomic<int> stop{0};
        int blocks = 0;
        WriteResult result;
        const std::string written = write(sequence, {0, expected.size()}, {jobs, 20}, &result, &stop,
                                          [&](const WideCount&) {
                                              if (++blocks == 3)
                                                  stop = 2;
                                          });
        EXPECT_EQ(result.end, RunEnd::Stopped) << jobs;
        ASSERT_TRUE(result.linesWritten.fitsIn64());
        const std::size_t n = result.linesWritten.low64();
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

// A file that cannot grow past 200 bytes: the block that crosses the limit
// is written in part, and the run must take that part back.
TEST_F(SequenceWriterTest, AFailedWriteLeavesOnlyWholeLines)
{
    const CombinationSequence sequence(paddedColumns(kColumns), LineFormat{});
    const Lines expected = referenceLines(kColumns, LineFormat{});
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    for (const bool appending : {false, true})
        for (const unsigned jobs : {1u, 2u, 7u}) {
            std::ofstream(path_, std::ios::binary) << (appending ? "kept\n" : "");
            const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | (appending ? O_APPEND : O_TRUNC));
            ASSERT_GE(fd, 0);
            rlimit small = old;
            small.rlim_cur = 200;
            ::setrlimit(RLIMIT_FSIZE, &small);
            const std::atomic<int> stop{0};
            const WriteResult result = writeLines(sequence, {0, sequence.lineCount()}, fd, stop, {jobs, 50});
            ::setrlimit(RLIMIT_FSIZE, &old);
            ::close(fd);
            EXPECT_EQ(result.error, EFBIG);
            ASSERT_TRUE(result.linesWritten.fitsIn64());
            const std::size_t n = result.linesWritten.low64();
            EXPECT_GT(n, 0u);
            std::ifstream in(path_, std::ios::binary);
            const std::string written{std::istreambuf_iterator<char>(in), {}};
            EXPECT_EQ(written, (appending ? "kept\n" : "") + concat(expected, 0, n)) << jobs;
        }
    std::signal(SIGXFSZ, previous);
}

} // namespace
} // namespace quorlen
