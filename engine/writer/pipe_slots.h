#pragma once

#include <cstddef>
#include <deque>

namespace quorlen {

// How full a pipe is, in the pages it holds rather than its bytes. A pipe
// holds a fixed number of pages, and a write starts a new one unless its
// odd bytes fit behind the last: after sixteen 2,100-byte writes a 64 KiB
// pipe is full with half its bytes unused, and a write its free bytes would
// suggest waits on the reader. Modelling the pages of our own writes tells
// how much a write takes without waiting; bytes the model has not seen (a
// header from before the run) count as pages of their own.
class PipeSlots {
public:
    PipeSlots(std::size_t slots, std::size_t page);

    // One write(2) call took `bytes`; `wasEmpty` when the pipe held nothing
    // just before it (an empty pipe has no page to add to).
    void wrote(std::size_t bytes, bool wasEmpty);

    // The pages holding `unread` bytes, the newest last.
    std::size_t occupied(std::size_t unread) const;

    // Bytes a single write may hold and still never wait, with `unread`
    // bytes in the pipe. One page is kept back for the write whose odd
    // bytes the reader may have let go (the pipe emptied between asking and
    // writing).
    std::size_t freeBytes(std::size_t unread) const;

private:
    std::size_t slots_;
    std::size_t page_;
    std::deque<std::size_t> fills_; // bytes put into each page, oldest first
};

} // namespace quorlen
