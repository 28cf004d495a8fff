#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace quorlen {

// A job's block buffer. Its pages are all touched at the start, so a long
// run takes no more memory than a short one, and asked for as huge pages:
// on a virtual machine each page fault is dear, and thousands of them for a
// few megabytes cost more than a short run itself.
class BlockBuffer {
public:
    char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }

    // Room for at least `bytes`. A block that is larger than the ones before
    // is one long line: the buffer keeps its size, so a job holds at most
    // its longest line.
    void reserve(std::size_t bytes)
    {
        if (bytes <= size_)
            return;
        constexpr std::size_t kHuge = std::size_t{2} << 20;
        if (bytes > std::numeric_limits<std::size_t>::max() - kHuge)
            throw std::bad_alloc();
        const std::size_t size = (bytes + kHuge - 1) / kHuge * kHuge;
        bytes_.reset();
        size_ = 0;
        bytes_.reset(static_cast<char*>(std::aligned_alloc(kHuge, size)));
        if (!bytes_)
            throw std::bad_alloc();
        size_ = size;
        ::madvise(bytes_.get(), size_, MADV_HUGEPAGE);
        std::memset(bytes_.get(), 0, size_);
    }

private:
    struct Free {
        void operator()(char* p) const { std::free(p); }
    };
    std::unique_ptr<char, Free> bytes_;
    std::size_t size_ = 0;
};

// The block buffers of a writer's jobs, one each, for a caller that writes
// many runs one after another (the files of a split output): each run's
// jobs take the buffers the run before them touched instead of allocating
// and clearing their own, which for files of a few megabytes cost as much
// as writing them. One run at a time.
class BlockBuffers {
public:
    BlockBuffers() : buffers_(1) {}

    // Makes sure there is one for each of `jobs`; may throw std::bad_alloc.
    void forJobs(unsigned jobs)
    {
        if (buffers_.size() < jobs)
            buffers_.resize(jobs);
    }
    BlockBuffer& operator[](std::size_t job) { return buffers_[job]; }

private:
    std::vector<BlockBuffer> buffers_;
};

} // namespace quorlen
