#pragma once

#include "combination_run.h"
#include "line_source.h"
#include "padded_lines.h"
#include "wide_count.h"

#include <atomic>
#include <cstddef>
#include <functional>

namespace quorlen {

struct WriteOptions {
    unsigned jobs = 1;                            // threads forming lines
    // About this much output per block. Larger blocks mean fewer hand-overs
    // between jobs: on this machine class 4 MiB was the fastest of 256 KiB
    // to 8 MiB into tmpfs, where two jobs beat one only from 2 MiB up.
    std::size_t blockBytes = std::size_t{4} << 20;
};

struct WriteResult {
    RunEnd end = RunEnd::Completed;
    WideCount linesWritten;
    int error = 0; // errno of a failed write; then end is Stopped
};

// Called after each block has been written, with the lines written so far;
// on the writing thread, never two at once.
using WrittenHook = std::function<void(const WideCount& linesWritten)>;

// Writes the lines of `range` to fd in order. The range is cut into blocks
// of whole lines; `jobs` threads (the caller's among them) form blocks into
// buffers of their own, and each block is written when all before it are,
// so memory stays at one buffer per job. A non-zero `stop` ends the run at
// the next block boundary: every block already formed is still written, so
// the output always holds exactly the first linesWritten lines. A failed
// write ends every job and is reported once; a regular file is then cut back
// to the lines written whole.
WriteResult writeLines(const LineSource& sequence, const LineRange& range, int fd,
                       const std::atomic<int>& stop, const WriteOptions& options = {},
                       const WrittenHook& written = {});

} // namespace quorlen
