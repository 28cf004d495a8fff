#include "sequence_writer.h"

#include "write_fully.h"

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <new>
#include <mutex>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quorlen {

namespace {

// Where the output goes, and for a regular file where its first line goes,
// so that a failed run can take back what it wrote after the last whole
// block.
struct Target {
    int fd = -1;
    bool regular = false;
    off_t base = 0;

    explicit Target(int descriptor) : fd(descriptor)
    {
        struct stat st {};
        regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
        if (!regular)
            return;
        const int flags = ::fcntl(fd, F_GETFL);
        base = (flags >= 0 && (flags & O_APPEND) != 0) ? st.st_size : ::lseek(fd, 0, SEEK_CUR);
        regular = base >= 0;
    }
};

// A job's block buffer. Its pages are all touched at the start, so a long
// run takes no more memory than a short one, and asked for as huge pages:
// on a virtual machine each page fault is dear, and thousands of them for a
// few megabytes cost more than a short run itself.
class BlockBuffer {
public:
    char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }

    void resize(std::size_t bytes)
    {
        constexpr std::size_t kHuge = std::size_t{2} << 20;
        bytes_.reset();
        size_ = (bytes + kHuge - 1) / kHuge * kHuge;
        bytes_.reset(static_cast<char*>(std::aligned_alloc(kHuge, size_)));
        if (!bytes_)
            throw std::bad_alloc();
        ::madvise(bytes_.get(), size_, MADV_HUGEPAGE);
        std::memset(bytes_.get(), 0, size_);
    }

private:
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> bytes_;
    std::size_t size_ = 0;
};

// What the jobs share: which block is next to form, which is next to write,
// and how the run ended. Blocks are written in order by the job that formed
// them, when its turn comes: one file takes one write at a time anyway (a
// file system locks the file for each write), and writes at their own
// offsets from several jobs measured slower than writes in turn.
class BlockPipeline {
public:
    BlockPipeline(const LineSource& sequence, const LineRange& range, int fd, const std::atomic<int>& stop,
                  const WriteOptions& options, const WrittenHook& written)
        : sequence_(sequence), range_(range), target_(fd), stop_(stop), written_(written),
          blockBytes_(options.blockBytes)
    {
        const WideCount bytes = sequence.bytesOf(range);
        rangeBytes_ = bytes.fitsIn64() ? static_cast<std::size_t>(bytes.low64()) : std::numeric_limits<std::size_t>::max() / 2;
        const double average = range.count.isZero() ? 1.0 : std::max(1.0, bytes.toDouble() / range.count.toDouble());
        linesPerBlock_ = static_cast<std::uint64_t>(std::max(1.0, static_cast<double>(options.blockBytes) / average));
        const WideCount::Division blocks = range.count.divMod(linesPerBlock_);
        const WideCount whole = blocks.quotient + WideCount(blocks.remainder != 0 ? 1 : 0);
        blockCount_ = whole.fitsIn64() ? whole.low64() : std::numeric_limits<std::uint64_t>::max();
    }

    void work()
    {
        BlockBuffer buffer;
        for (;;) {
            if (stop_.load(std::memory_order_relaxed) != 0 || failed_.load(std::memory_order_relaxed))
                return;
            const std::uint64_t block = nextToForm_.fetch_add(1, std::memory_order_relaxed);
            if (block >= blockCount_)
                return;
            const WideCount first = firstLine(block);
            const std::uint64_t lines = linesIn(block);
            const WideCount size = sequence_.bytesOf({first, WideCount(lines)});
            const std::size_t need = static_cast<std::size_t>(size.low64()) + kLinePadding;
            if (need > buffer.size()) {
                // Room to spare, so blocks that come out longer than the
                // average (long keywords in a slow column) do not make the
                // buffer grow step by step; no more than the whole range needs.
                buffer.resize(std::max(need, std::min(2 * blockBytes_, rangeBytes_ + kLinePadding)));
            }
            const char* end = sequence_.form(first, lines, buffer.data());
            const std::string_view bytes(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
            if (!writeInTurn(block, bytes))
                return;
        }
    }

    // After every job has returned.
    WriteResult result()
    {
        WriteResult r;
        r.linesWritten = linesWritten_;
        r.error = error_;
        r.end = (error_ != 0 || linesWritten_ != range_.count) ? RunEnd::Stopped : RunEnd::Completed;
        if (target_.regular) {
            // A failed write may leave part of a block: keep exactly the
            // lines reported written.
            const off_t end = target_.base + static_cast<off_t>(sequence_.bytesOf({range_.first, linesWritten_}).low64());
            if (error_ != 0 && ::ftruncate(target_.fd, end) == 0)
                ::lseek(target_.fd, end, SEEK_SET);
        }
        return r;
    }

private:
    WideCount firstLine(std::uint64_t block) const { return range_.first + WideCount(block) * WideCount(linesPerBlock_); }
    std::uint64_t linesIn(std::uint64_t block) const
    {
        const WideCount left = range_.count - WideCount(block) * WideCount(linesPerBlock_);
        return left < WideCount(linesPerBlock_) ? left.low64() : linesPerBlock_;
    }

    bool writeInTurn(std::uint64_t block, std::string_view bytes)
    {
        {
            std::unique_lock lock(mutex_);
            turn_.wait(lock, [&] { return nextToWrite_ == block || error_ != 0; });
            if (error_ != 0)
                return false;
        }
        // Only the job whose turn it is gets here, so the write needs no lock.
        const int error = writeFully(target_.fd, bytes);
        std::lock_guard lock(mutex_);
        if (error != 0) {
            error_ = error;
            failed_.store(true, std::memory_order_relaxed);
        } else {
            linesWritten_ += WideCount(linesIn(block));
            ++nextToWrite_;
            if (written_)
                written_(linesWritten_);
        }
        turn_.notify_all();
        return error == 0;
    }

    const LineSource& sequence_;
    const LineRange range_;
    const Target target_;
    const std::atomic<int>& stop_;
    const WrittenHook& written_;
    const std::size_t blockBytes_;
    std::size_t rangeBytes_ = 0;
    std::uint64_t linesPerBlock_ = 1;
    std::uint64_t blockCount_ = 0;

    std::atomic<std::uint64_t> nextToForm_{0};
    std::atomic<bool> failed_{false};
    std::mutex mutex_;
    std::condition_variable turn_;
    // Guarded by mutex_: the next block to write, the lines before it, the
    // failure that ended the run.
    std::uint64_t nextToWrite_ = 0;
    WideCount linesWritten_;
    int error_ = 0;
};

} // namespace

WriteResult writeLines(const LineSource& sequence, const LineRange& range, int fd,
                       const std::atomic<int>& stop, const WriteOptions& options, const WrittenHook& written)
{
    BlockPipeline pipeline(sequence, range, fd, stop, options, written);
    {
        std::vector<std::jthread> helpers;
        for (unsigned j = 1; j < std::max(1u, options.jobs); ++j)
            helpers.emplace_back([&pipeline] { pipeline.work(); });
        pipeline.work();
    }
    return pipeline.result();
}

} // namespace quorlen
