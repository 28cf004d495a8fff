#pragma once

#include "environment.h"

#include <string>

namespace quorlen::cli {

// An open descriptor, closed on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor();
    int get() const { return fd_; }
    // Closes now and returns 0, or the errno of a failed close.
    int close();

private:
    int fd_;
};

// open(2) that a stop signal interrupts (a FIFO waits in open for its other
// end): throws StoppedEarly then; -1 and errno on a failure.
int openUnlessStopped(const std::string& name, int flags, const Environment& env);

} // namespace quorlen::cli
