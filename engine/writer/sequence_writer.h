#pragma once

#include "engine/core/line_source.h"
#include "engine/core/padded_lines.h"
#include "engine/core/run_end.h"
#include "engine/core/wide_count.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

namespace quorlen {

class BlockBuffers;

struct WriteOptions {
    unsigned jobs = 1;                            // threads forming lines
    // At most this much output per block, or one line when a line alone is
    // longer. Larger blocks mean fewer hand-overs between jobs: on this
    // machine class 4 MiB was the fastest of 256 KiB to 8 MiB into tmpfs,
    // where two jobs beat one only from 2 MiB up.
    std::size_t blockBytes = std::size_t{4} << 20;
    // The jobs' buffers, kept by the caller from run to run (block_buffer.h);
    // none: each run allocates its own.
    BlockBuffers* buffers = nullptr;
};

struct WriteResult {
    RunEnd end = RunEnd::Completed;
    WideCount linesWritten;
    // The errno of the failure that ended the run (then end is Stopped):
    // a write's, ENOMEM for an allocation that failed, EIO for an exception
    // that carried no errno, whose text is then in message.
    int error = 0;
    std::string message;
    // A failed write left part of a line where it could not be taken back
    // (a pipe, or a file that could not be cut back).
    bool partialLine = false;
};

// Called after each block has been written, and after each piece of a
// block that goes out in several, with the lines written so far (counts
// that only grow); on the writing thread, never two at once. An exception from it ends the
// run as a failure.
using WrittenHook = std::function<void(const WideCount& linesWritten)>;

// Writes the lines of `range` to fd in order. The range is cut into blocks
// of whole lines, each at most options.blockBytes or one longer line, so a
// job's memory is one block buffer, larger only while a longer line needs
// it. `jobs` threads (the caller's among them) take blocks in line order,
// form them into their own buffers, and write each when all before it are.
//
// Never throws and never leaves a job behind. A non-zero `stop` ends the
// writing at the next line end, within a piece's time: a block goes out in
// pieces that end at line ends, each sized to take about 20 ms at the
// output's speed so far (PiecePacer), no larger than a pipe's free room,
// and a full pipe is waited on in 20 ms steps. Blocks formed by then are
// not written. A failure in any job (a write, an allocation, the source,
// the hook) ends every job at once and is reported once, the first one.
// Either way the output holds exactly the first linesWritten lines of the
// range: a regular file is cut back to the last whole line the failed write
// left in it.
WriteResult writeLines(const LineSource& sequence, const LineRange& range, int fd,
                       const std::atomic<int>& stop, const WriteOptions& options = {},
                       const WrittenHook& written = {});

} // namespace quorlen
