#include "engine/sequence/combination_sequence.h"
#include "engine/writer/sequence_writer.h"
#include "tests/engine/support/sequence_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quorlen {
namespace {

using namespace testing_support;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// A pipe with a reader on a thread of its own that takes `chunk` bytes at a
// time and pauses after each, as a slow consumer does; a pause that never
// ends is a reader that has stopped reading. drain() closes the write end
// and lets the reader take the rest.
class ReadPipe {
public:
    ReadPipe(std::size_t chunk, std::chrono::milliseconds pause)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw std::runtime_error("no pipe");
        read_ = ends[0];
        write_ = ends[1];
        reader_ = std::thread([this, chunk, pause] { read(chunk, pause); });
    }
    ReadPipe(const ReadPipe&) = delete;
    ReadPipe& operator=(const ReadPipe&) = delete;
    ~ReadPipe()
    {
        drain();
        ::close(read_);
    }

    int writeEnd() const { return write_; }

    std::size_t bytesSoFar()
    {
        const std::lock_guard lock(mutex_);
        return got_.size();
    }

    // Whether the reader got at least `bytes` within a minute.
    bool awaitBytes(std::size_t bytes)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 60s, [&] { return got_.size() >= bytes; });
    }

    // Every byte the pipe carried.
    std::string drain()
    {
        {
            const std::lock_guard lock(mutex_);
            draining_ = true;
        }
        changed_.notify_all();
        if (write_ >= 0)
            ::close(std::exchange(write_, -1));
        if (reader_.joinable())
            reader_.join();
        return got_;
    }

private:
    void read(std::size_t chunk, std::chrono::milliseconds pause)
    {
        std::string buffer(chunk, '\0');
        for (;;) {
            const ssize_t n = ::read(read_, buffer.data(), buffer.size());
            if (n <= 0)
                return;
            std::unique_lock lock(mutex_);
            got_.append(buffer, 0, static_cast<std::size_t>(n));
            changed_.notify_all();
            if (pause > 0ms)
                changed_.wait_for(lock, pause, [&] { return draining_; });
        }
    }

    int read_ = -1;
    int write_ = -1;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string got_;       // guarded by mutex_
    bool draining_ = false; // guarded by mutex_
    std::thread reader_;
};

// The sequence, telling when it has formed a number of blocks.
class FormCounter final : public LineSource {
public:
    explicit FormCounter(const LineSource& inner) : inner_(inner) {}

    WideCount lineCount() const override { return inner_.lineCount(); }
    WideCount bytesBefore(const WideCount& n) const override { return inner_.bytesBefore(n); }
    char* form(const WideCount& first, std::uint64_t count, char* out) const override
    {
        char* end = inner_.form(first, count, out);
        const std::lock_guard lock(mutex_);
        ++forms_;
        formed_.notify_all();
        return end;
    }

    bool awaitForms(int forms) const
    {
        std::unique_lock lock(mutex_);
        return formed_.wait_for(lock, 60s, [&] { return forms_ >= forms; });
    }

private:
    const LineSource& inner_;
    mutable std::mutex mutex_;
    mutable std::condition_variable formed_;
    mutable int forms_ = 0;
};

// Runs the writer on a thread of its own, with `meanwhile` on this one, and
// waits a bounded time, so a writer that hangs fails the test instead of
// hanging it. `returned` is when the writer returned.
template <typename Meanwhile>
WriteResult writeMeanwhile(const LineSource& source, int fd, const std::atomic<int>& stop, const WriteOptions& options,
                           Clock::time_point& returned, Meanwhile meanwhile, const WrittenHook& written = {})
{
    auto done = std::async(std::launch::async, [&] {
        const WriteResult result = writeLines(source, {0, source.lineCount()}, fd, stop, options, written);
        returned = Clock::now();
        return result;
    });
    meanwhile();
    if (done.wait_for(60s) != std::future_status::ready) {
        ADD_FAILURE() << "the writer did not return";
        std::fflush(nullptr);
        std::_Exit(1); // a thread that never returns cannot be joined
    }
    return done.get();
}

Lines keywords(int count)
{
    Lines lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("keyword" + std::to_string(i));
    return lines;
}

// A stop ends the writing however slowly the output is read: the block
// (4 MiB, 4 s at 1 MB/s) is cut at the next line end instead of being
// written out, and the reader gets exactly the lines counted. Past what the
// pipe held at the stop, at most the piece then being written arrives (a
// piece is never larger than the pipe's room): at 1 MB/s, about the 100 ms
// the writer promises, and a bound no machine's load can stretch. The time
// bound is far looser than the promise, since the threads of a loaded
// machine or a sanitizer's build may wait long for a core; it still tells a
// stop that waits for the block or the reader. `make bench` times the stop
// (BM_StopIntoSlowPipe).
TEST(SequenceWriterPipeTest, AStopEndsTheWriteIntoASlowReaderAtALineEnd)
{
    constexpr auto kFarShortOfABlock = 2s;
    // 8 million lines of 20 to 30 bytes: the reader never gets near the end.
    const CombinationSequence sequence(paddedColumns({keywords(200), keywords(200), keywords(200)}), LineFormat{});
    struct Reader {
        const char* name;
        std::chrono::milliseconds pause;
        std::size_t stopAfter; // bytes read
    };
    // The first reader is stopped a quarter of a second in, when the pipe
    // has long been full and the writer waits on it; the second has read
    // once and never reads again.
    for (const Reader reader : {Reader{"1 MB/s", 16ms, 256 << 10}, Reader{"a reader that has stopped", 24h, 1}})
        for (const unsigned jobs : {1u, 2u}) {
            const std::string name = std::string(reader.name) + ", jobs " + std::to_string(jobs);
            const FormCounter source(sequence);
            ReadPipe pipe(16 << 10, reader.pause);
            const auto pipeBytes = static_cast<std::size_t>(::fcntl(pipe.writeEnd(), F_GETPIPE_SZ));
            std::atomic<int> stop{0};
            std::size_t readAtStop = 0;
            Clock::time_point stopped;
            Clock::time_point returned;
            const WriteResult result = writeMeanwhile(source, pipe.writeEnd(), stop, {jobs}, returned, [&] {
                // Every job holds a formed block, so the stop meets a block
                // being written, not one being formed.
                EXPECT_TRUE(pipe.awaitBytes(reader.stopAfter)) << name;
                EXPECT_TRUE(source.awaitForms(static_cast<int>(jobs))) << name;
                stopped = Clock::now();
                stop = 2;
                readAtStop = pipe.bytesSoFar();
            });
            const std::string got = pipe.drain();
            constexpr std::size_t kLongestLine = 30;
            EXPECT_LE(got.size(), readAtStop + 2 * pipeBytes + kLongestLine) << name;
            EXPECT_LT(returned - stopped, kFarShortOfABlock) << name;
            EXPECT_EQ(result.end, RunEnd::Stopped) << name;
            EXPECT_EQ(result.error, 0) << name;
            ASSERT_TRUE(result.linesWritten.fitsIn64()) << name;
            const std::uint64_t n = result.linesWritten.low64();
            EXPECT_GT(n, 0u) << name;
            EXPECT_LT(got.size(), std::size_t{4} << 20) << name << ": the stop came within the first block";
            EXPECT_EQ(got, sequence.lines(0, n)) << name;
        }
}

// Into a pipe a block goes out in pieces no larger than the pipe's room:
// every byte arrives once and in order, whatever the block size, and the
// hook hears of the lines piece by piece, not only block by block.
TEST(SequenceWriterPipeTest, APipeGetsEveryLineInPieces)
{
    // 1.5 MB, nearly all of it in lines longer than a pipe's page.
    const std::vector<Lines> columns{keywords(100), {"", "a", std::string(5000, 'L')}, keywords(3)};
    const CombinationSequence sequence(paddedColumns(columns), LineFormat{});
    const Lines lines = referenceLines(columns, LineFormat{});
    const std::string whole = concat(lines, 0, lines.size());
    for (const std::size_t blockBytes : {std::size_t{1000}, std::size_t{1} << 20})
        for (const unsigned jobs : {1u, 2u}) {
            ReadPipe pipe(64 << 10, 0ms);
            const std::atomic<int> stop{0};
            Clock::time_point returned;
            std::vector<WideCount> heard;
            WriteOptions options{jobs, blockBytes};
            const WriteResult result = writeMeanwhile(sequence, pipe.writeEnd(), stop, options, returned, [] {},
                                                      [&](const WideCount& n) { heard.push_back(n); });
            EXPECT_EQ(result.end, RunEnd::Completed) << blockBytes << " jobs " << jobs;
            EXPECT_EQ(result.linesWritten, sequence.lineCount());
            ASSERT_FALSE(heard.empty());
            EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end())) << blockBytes << " jobs " << jobs;
            EXPECT_EQ(heard.back(), sequence.lineCount());
            if (blockBytes > 64 << 10) { // more pieces than blocks
                EXPECT_GT(heard.size(), 2 * (sequence.bytesBefore(sequence.lineCount()).low64() / blockBytes + 1));
            }
            EXPECT_TRUE(pipe.drain() == whole) << "block " << blockBytes << " jobs " << jobs;
        }
}

} // namespace
} // namespace quorlen
