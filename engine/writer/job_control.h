#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

namespace quorlen {

// What ended a run of jobs early: an errno, and for an exception that
// carried none, its text.
struct JobFailure {
    int error = 0;
    std::string message;
};

// The failure that the exception being handled stands for: ENOMEM for an
// allocation, the errno of a system error, otherwise EIO with the text.
// Call only inside a catch block.
JobFailure currentFailure() noexcept;

// The order in which jobs write their blocks, and the one rule for how a run
// of several jobs ends. Kept together because ending is waking: a job that
// waits for its turn must learn of a failure in the same wait, or it waits
// for a block that will never be written.
// - A stop (the caller's flag) ends the taking of new blocks, and the
//   writing at the next line end: the job whose turn it is sees it between
//   two pieces of its block and ends the writing there, and no block after
//   it is written, so the output stays a prefix of whole lines.
// - A failure (a write's errno, or an exception in any job on any thread)
//   ends the run at once: no block is written after it, and every job that
//   waits for its turn wakes and leaves.
// - The first failure wins: what follows it (a job woken by it, a write
//   after it) is an echo, not news.
class JobControl {
public:
    explicit JobControl(const std::atomic<int>& stop) : stop_(stop) {}

    // Whether a job may take another block.
    bool mayTakeBlock() const
    {
        return stop_.load(std::memory_order_relaxed) == 0 && !failed_.load(std::memory_order_relaxed);
    }

    // Whether a stop is pending: the job whose turn it is asks between two
    // pieces of its block, and if so calls endWriting().
    bool stopPending() const { return stop_.load(std::memory_order_relaxed) != 0; }

    // Waits until every block taken before `turn` has been written. False
    // when the run has failed or its writing has ended: the block must not
    // be written.
    bool awaitTurn(std::uint64_t turn);
    // The block of the current turn has been written.
    void passTurn();
    // The job whose turn it is ended the writing at a stop: no block is
    // written after it, and every job that waits for its turn leaves.
    void endWriting();

    void fail(JobFailure failure) noexcept;
    // Once every job has left.
    const JobFailure& failure() const { return failure_; }

private:
    const std::atomic<int>& stop_;
    std::atomic<bool> failed_{false}; // failure_.error != 0, read without the lock
    std::mutex mutex_;
    std::condition_variable changed_;
    // Guarded by mutex_.
    std::uint64_t turn_ = 0;
    bool ended_ = false;
    JobFailure failure_;
};

} // namespace quorlen
