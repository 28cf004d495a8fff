#pragma once

#include "engine/writer/pipe_slots.h"
#include "engine/writer/write_fully.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <sys/types.h>

namespace quorlen {

// Where the writer's blocks go, and what it may ask of that output:
// - a regular file knows where its first line went, so a failed write can be
//   cut back to the last whole line;
// - a pipe that blocks (the usual kind) tells how much it takes without
//   waiting, so no write waits on a slow reader, and a stop is seen while
//   the pipe is full instead of after the reader has drained a block.
class OutputTarget {
public:
    explicit OutputTarget(int fd);

    int fd() const { return fd_; }

    // What the output takes now in one write without a wait: for a blocking
    // pipe its free room (0 when full), for any other output no limit.
    std::size_t room();
    // Writes all of `bytes`, as writeFullyCounted does, keeping count of a
    // blocking pipe's pages.
    FullWrite write(std::string_view bytes);
    // Waits at most `timeout` for a full pipe to take bytes again. False when
    // it stayed full, or a signal came: the caller looks at its stop first.
    bool awaitRoom(std::chrono::milliseconds timeout) const;

    // Cuts a regular file back to `bytes` past where the run began, after a
    // write that left part of a line in it. False when that is not possible
    // (a pipe, or the cut failed).
    bool cutBackTo(std::uint64_t bytes) const;

private:
    int fd_ = -1;
    bool regular_ = false;
    off_t base_ = 0;
    bool blockingPipe_ = false;
    long page_ = 4096;
    int capacity_ = 0; // a blocking pipe's, taken once: a reader seldom changes it
    std::optional<PipeSlots> slots_; // a blocking pipe's pages
    bool emptyAtRoom_ = false;       // the pipe held nothing when room() asked
};

} // namespace quorlen
