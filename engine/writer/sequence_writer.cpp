#include "engine/writer/sequence_writer.h"

#include "engine/writer/block_buffer.h"
#include "engine/writer/block_cursor.h"
#include "engine/writer/job_control.h"
#include "engine/writer/write_fully.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <sys/mman.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace quorlen {

namespace {

// Where the output goes, and for a regular file where its first line goes,
// so that a failed write can be cut back to the last whole line.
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

// The jobs' shared work: take a block, form it, write it in turn. Blocks
// are written in order by the job that formed them: one file takes one
// write at a time anyway (a file system locks the file for each write), and
// writes at their own offsets from several jobs measured slower than writes
// in turn. How a run ends is JobControl's rule.
class BlockPipeline {
public:
    BlockPipeline(const LineSource& sequence, const LineRange& range, int fd, const std::atomic<int>& stop,
                  const WriteOptions& options, const WrittenHook& written)
        : sequence_(sequence), range_(range), target_(fd), written_(written), control_(stop),
          cursor_(sequence, range, options.blockBytes), firstBuffer_(firstBufferSize(sequence, range, options))
    {
    }

    // Never throws: whatever a job meets ends the run through control_.
    void work(BlockBuffer& buffer) noexcept
    {
        try {
            while (control_.mayTakeBlock()) {
                const std::optional<Block> block = cursor_.take();
                if (!block)
                    return;
                buffer.reserve(std::max(block->bytes + kLinePadding, firstBuffer_));
                const char* end = sequence_.form(block->first, block->count, buffer.data());
                const std::string_view bytes(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
                if (!control_.awaitTurn(block->turn) || !writeInTurn(*block, bytes))
                    return;
            }
        } catch (...) {
            control_.fail(currentFailure());
        }
    }

    // After every job has returned.
    WriteResult result()
    {
        if (partialLine_ && target_.regular) {
            const off_t end = target_.base + static_cast<off_t>(bytesWritten_);
            if (::ftruncate(target_.fd, end) == 0) {
                ::lseek(target_.fd, end, SEEK_SET);
                partialLine_ = false;
            }
        }
        WriteResult r;
        r.linesWritten = linesWritten_;
        r.error = control_.failure().error;
        r.message = control_.failure().message;
        r.partialLine = partialLine_;
        r.end = (r.error != 0 || linesWritten_ != range_.count) ? RunEnd::Stopped : RunEnd::Completed;
        return r;
    }

private:
    // A job's first buffer: the budget, or less when the whole range is
    // smaller, so a short run does not touch megabytes it never needs.
    static std::size_t firstBufferSize(const LineSource& sequence, const LineRange& range, const WriteOptions& options)
    {
        const WideCount bytes = sequence.bytesOf(range);
        const std::size_t whole = bytes.fitsIn64() ? static_cast<std::size_t>(bytes.low64()) : options.blockBytes;
        return std::min(options.blockBytes, whole) + kLinePadding;
    }

    // Only the job whose turn it is gets here, so the counts need no lock of
    // their own: the turn's hand-over orders them.
    bool writeInTurn(const Block& block, std::string_view bytes)
    {
        const FullWrite write = writeFullyCounted(target_.fd, bytes);
        if (write.error != 0) {
            const std::uint64_t whole = wholeLinesIn(block, write.written);
            const std::size_t wholeBytes = bytesOf(block.first, whole);
            linesWritten_ += WideCount(whole);
            bytesWritten_ += wholeBytes;
            partialLine_ = write.written > wholeBytes;
            control_.fail({write.error, {}});
            return false;
        }
        linesWritten_ += WideCount(block.count);
        bytesWritten_ += bytes.size();
        if (written_)
            written_(linesWritten_);
        control_.passTurn();
        return true;
    }

    std::size_t bytesOf(const WideCount& first, std::uint64_t lines) const
    {
        return static_cast<std::size_t>(sequence_.bytesOf({first, WideCount(lines)}).low64());
    }

    // The lines of a block that lie whole in its first `taken` bytes.
    std::uint64_t wholeLinesIn(const Block& block, std::size_t taken) const
    {
        std::uint64_t low = 0;
        std::uint64_t high = block.count; // whole when all was taken
        while (low < high) {
            const std::uint64_t mid = high - (high - low) / 2;
            if (bytesOf(block.first, mid) <= taken)
                low = mid;
            else
                high = mid - 1;
        }
        return low;
    }

    const LineSource& sequence_;
    const LineRange range_;
    const Target target_;
    const WrittenHook& written_;
    JobControl control_;
    BlockCursor cursor_;
    const std::size_t firstBuffer_;
    // Written by the job whose turn it is; read by result() after every job
    // has left.
    WideCount linesWritten_;
    std::uint64_t bytesWritten_ = 0;
    bool partialLine_ = false;
};

// Starts the helpers, each with its buffer; when the system has no thread
// to spare, the jobs that did start (the caller's at least) do all the work.
void runJobs(BlockPipeline& pipeline, BlockBuffers& buffers, unsigned jobs)
{
    std::vector<std::jthread> helpers;
    try {
        buffers.forJobs(jobs);
        helpers.reserve(jobs);
        for (unsigned j = 1; j < jobs; ++j)
            helpers.emplace_back([&pipeline, &buffer = buffers[j]] { pipeline.work(buffer); });
    } catch (const std::system_error&) {
    } catch (const std::bad_alloc&) {
    }
    pipeline.work(buffers[0]);
}

} // namespace

WriteResult writeLines(const LineSource& sequence, const LineRange& range, int fd,
                       const std::atomic<int>& stop, const WriteOptions& options, const WrittenHook& written)
{
    std::optional<BlockPipeline> pipeline;
    try {
        pipeline.emplace(sequence, range, fd, stop, options, written);
    } catch (...) {
        WriteResult r;
        r.end = RunEnd::Stopped;
        const JobFailure failure = currentFailure();
        r.error = failure.error;
        r.message = failure.message;
        return r;
    }
    BlockBuffers own;
    runJobs(*pipeline, options.buffers != nullptr ? *options.buffers : own, std::max(1u, options.jobs));
    return pipeline->result();
}

} // namespace quorlen
