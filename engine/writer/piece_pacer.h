#pragma once

#include <chrono>
#include <cstddef>

namespace quorlen {

// How many bytes of a block to hand the output in one write, so that a
// write takes about kPieceTime at the speed the writes before it went: a
// stop is seen between two writes, so it waits for one piece at most, and
// the output's speed decides how large a piece is. Into a file or tmpfs a
// piece soon grows to the whole block (4 MiB take a few milliseconds), so
// the check between pieces costs nothing there; into a terminal or a
// socket that takes 1 MB/s a piece is about 20 KB.
class PiecePacer {
public:
    // Far inside the 100 ms a stop may take, and long enough that the
    // writes' own cost stays a small part of the time.
    static constexpr std::chrono::milliseconds kPieceTime{20};
    // Where the pace starts, before any write was timed.
    static constexpr std::size_t kFirstPiece = std::size_t{64} << 10;

    // `largest`: no piece is larger (the block budget).
    explicit PiecePacer(std::size_t largest);

    std::size_t next() const { return next_; }

    // A write of `bytes` took `elapsed`. The next piece fills kPieceTime at
    // that speed, but at most doubles: a burst that a cache or a buffer
    // took at once says little about the speed behind it.
    void took(std::size_t bytes, std::chrono::nanoseconds elapsed);

private:
    std::size_t largest_;
    std::size_t next_;
};

} // namespace quorlen
