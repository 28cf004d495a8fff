#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace quorlen::cli {

// What a run takes from its process, so tests can run it in process.
struct Environment {
    int in = 0;
    int out = 1;
    int err = 2;
    bool errIsTerminal = false;
    bool outIsTerminal = false;
    unsigned cores = 1;
    // Non-zero once a signal asks the run to stop: the signal's number.
    const std::atomic<int>* stop = nullptr;
    // Bytes free for an unprivileged writer on the file system of a file
    // about to be written, or nullopt when unknown.
    std::function<std::optional<std::uint64_t>(int fd)> freeBytes;
    std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
};

// The environment of this process: its streams, terminals, cores and the
// file systems' free space. `stop` is left for the caller.
Environment processEnvironment();

} // namespace quorlen::cli
