#include "engine/writer/sequence_writer.h"

#include "engine/core/joining_thread.h"
#include "engine/writer/block_buffer.h"
#include "engine/writer/block_cursor.h"
#include "engine/writer/block_lines.h"
#include "engine/writer/job_control.h"
#include "engine/writer/output_target.h"
#include "engine/writer/piece_pacer.h"
#include "engine/writer/write_fully.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace quorlen {

namespace {

// The jobs' shared work: take a block, form it, write it in turn. Blocks
// are written in order by the job that formed them: one file takes one
// write at a time anyway (a file system locks the file for each write), and
// writes at their own offsets from several jobs measured slower than writes
// in turn. A block is written in pieces that end at line ends, so a stop
// waits for one piece, not for a slow reader to drain a whole block. How a
// run ends is JobControl's rule.
class BlockPipeline {
public:
    BlockPipeline(const LineSource& sequence, const LineRange& range, int fd, const std::atomic<int>& stop,
                  const WriteOptions& options, const WrittenHook& written)
        : sequence_(sequence), range_(range), target_(fd), written_(written), control_(stop),
          cursor_(sequence, range, options.blockBytes), firstBuffer_(firstBufferSize(sequence, range, options)),
          pacer_(options.blockBytes)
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
        if (partialLine_ && target_.cutBackTo(bytesWritten_))
            partialLine_ = false;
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

    // Only the job whose turn it is gets here, so the counts and the pace
    // need no lock of their own: the turn's hand-over orders them.
    bool writeInTurn(const Block& block, std::string_view bytes)
    {
        const BlockLines lines(sequence_, block);
        LineEnd done;
        while (done.lines < block.count) {
            if (control_.stopPending()) {
                keep(done);
                control_.endWriting();
                return false;
            }
            const std::optional<std::size_t> room = pieceRoom();
            if (!room)
                continue;
            LineEnd end = lines.lastEndWithin(done.bytes + *room, done);
            if (end.lines == done.lines) // one line at least, however long
                end = {done.lines + 1, lines.bytesOf(done.lines + 1)};
            const auto start = std::chrono::steady_clock::now();
            const FullWrite write = target_.write(bytes.substr(done.bytes, end.bytes - done.bytes));
            pacer_.took(write.written, std::chrono::steady_clock::now() - start);
            if (write.error != 0) {
                const LineEnd whole = lines.lastEndWithin(done.bytes + write.written, done);
                keep(whole);
                partialLine_ = done.bytes + write.written > whole.bytes;
                control_.fail({write.error, {}});
                return false;
            }
            done = end;
            // A slow output takes a block in many pieces: progress moves
            // with them, not only once the block is out.
            if (written_ && done.lines < block.count)
                written_(linesWritten_ + WideCount(done.lines));
        }
        keep(done);
        if (written_)
            written_(linesWritten_);
        control_.passTurn();
        return true;
    }

    // The bytes the next piece may hold (0: one line), or nullopt when a
    // full pipe took nothing for a piece's time and the stop is to be
    // looked at again.
    std::optional<std::size_t> pieceRoom()
    {
        const std::size_t room = target_.room();
        if (room == 0)
            return target_.awaitRoom(PiecePacer::kPieceTime) ? std::optional<std::size_t>(0) : std::nullopt;
        return std::min(room, pacer_.next());
    }

    // The lines of the block up to `end` reached the output.
    void keep(const LineEnd& end)
    {
        linesWritten_ += WideCount(end.lines);
        bytesWritten_ += end.bytes;
    }

    const LineSource& sequence_;
    const LineRange range_;
    OutputTarget target_;
    const WrittenHook& written_;
    JobControl control_;
    BlockCursor cursor_;
    const std::size_t firstBuffer_;
    // Written by the job whose turn it is; read by result() after every job
    // has left.
    PiecePacer pacer_;
    WideCount linesWritten_;
    std::uint64_t bytesWritten_ = 0;
    bool partialLine_ = false;
};

// Starts the helpers, each with its buffer; when the system has no thread
// to spare, the jobs that did start (the caller's at least) do all the work.
void runJobs(BlockPipeline& pipeline, BlockBuffers& buffers, unsigned jobs)
{
    std::vector<JoiningThread> helpers;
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
