#include "signals.h"

#include <signal.h>

namespace quorlen::cli {

namespace {

// A signal handler can reach nothing but a lock-free object of static
// storage: this flag is the one the run reads between blocks.
std::atomic<int> stopSignal{0};
static_assert(std::atomic<int>::is_always_lock_free);

extern "C" void onStopSignal(int number)
{
    stopSignal.store(number, std::memory_order_relaxed);
}

} // namespace

const std::atomic<int>& catchStopSignals()
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // Once only: if the run cannot stop (a reader that never reads), the
    // second Ctrl+C ends the process. No SA_RESTART: an open or a read that
    // waits (a FIFO, a terminal) returns EINTR, so the flag is seen at once.
    action.sa_flags = static_cast<int>(SA_RESETHAND);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
    // A file-size limit then fails the write with EFBIG, which ends the run
    // like a full disk: whole lines kept, the failure told, advice given.
    signal(SIGXFSZ, SIG_IGN);
    return stopSignal;
}

} // namespace quorlen::cli
