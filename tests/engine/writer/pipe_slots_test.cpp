#include "engine/writer/output_target.h"
#include "engine/writer/pipe_slots.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <future>
#include <stdexcept>
#include <string>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace quorlen {
namespace {

using namespace std::chrono_literals;

class Pipe {
public:
    explicit Pipe(int flags)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | flags) != 0)
            throw std::runtime_error("no pipe");
        read_ = ends[0];
        write_ = ends[1];
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe()
    {
        ::close(read_);
        ::close(write_);
    }
    int readEnd() const { return read_; }
    int writeEnd() const { return write_; }
    std::size_t capacity() const { return static_cast<std::size_t>(::fcntl(write_, F_GETPIPE_SZ)); }
    std::size_t unread() const
    {
        int n = 0;
        ::ioctl(write_, FIONREAD, &n);
        return static_cast<std::size_t>(n);
    }
    std::size_t read(std::size_t bytes) const
    {
        std::string buffer(bytes, '\0');
        const ssize_t n = ::read(read_, buffer.data(), bytes);
        return n > 0 ? static_cast<std::size_t>(n) : 0;
    }

private:
    int read_ = -1;
    int write_ = -1;
};

std::size_t pageSize()
{
    return static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// The pages a non-blocking pipe still takes: whole pages written until it
// refuses (a whole page never shares one).
std::size_t freePagesByFilling(const Pipe& pipe)
{
    const std::string page(pageSize(), 'p');
    std::size_t pages = 0;
    while (::write(pipe.writeEnd(), page.data(), page.size()) == static_cast<ssize_t>(page.size()))
        ++pages;
    return pages;
}

// Writes and reads of many sizes into a real pipe, the model told of each
// write: every write of the size the model allows is taken whole without a
// wait, and at the end the model's pages are the kernel's. The first case
// is the one a count of bytes gets wrong: pieces of a little over half a
// page, each on a page of its own.
TEST(PipeSlotsTest, TheModelsPagesAreTheKernels)
{
    struct Case {
        const char* name;
        std::vector<std::size_t> writes; // in turn, over and over
        std::vector<std::size_t> reads;  // after each write, in turn; 0 none
        std::size_t steps;
    };
    const std::size_t page = pageSize();
    const std::vector<Case> cases{
        {"pieces of a little over half a page", {page / 2 + 52}, {0}, 40},
        {"lines, merged onto pages", {10, 31, 7}, {0}, 3000},
        {"whole pages", {page, 3 * page}, {0, 0, page}, 40},
        {"odd sizes, a reader taking odd amounts", {2100, 5000, 300, 9999, 64, 20000, 4097}, {0, 3000, 0, 7000, 1, 0, 12000, 40000}, 400},
        {"a reader that keeps it nearly empty", {1500, 70, 6000}, {9000}, 400},
    };
    for (const Case& c : cases) {
        const Pipe pipe(O_NONBLOCK);
        PipeSlots slots(pipe.capacity() / page, page);
        const std::string bytes(64 << 10, 'x');
        for (std::size_t step = 0; step < c.steps; ++step) {
            const std::size_t unread = pipe.unread();
            const std::size_t size = std::min(c.writes[step % c.writes.size()], slots.freeBytes(unread));
            if (size > 0) {
                const ssize_t n = ::write(pipe.writeEnd(), bytes.data(), size);
                ASSERT_EQ(n, static_cast<ssize_t>(size)) << c.name << ", step " << step << ": the write would wait";
                slots.wrote(size, unread == 0);
            }
            if (const std::size_t read = c.reads[step % c.reads.size()]; read > 0)
                pipe.read(read);
        }
        const std::size_t pages = pipe.capacity() / page;
        const std::size_t occupied = slots.occupied(pipe.unread());
        EXPECT_EQ(occupied, pages - freePagesByFilling(pipe)) << c.name;
    }
}

// A blocking pipe whose reader has stopped: the target's room says when it
// is full, so no write waits on the reader. Counting bytes alone, the
// seventeenth 2,100-byte write waited for ever.
TEST(PipeSlotsTest, ATargetNeverWritesMoreThanAPipeWithAStoppedReaderTakes)
{
    const Pipe pipe(0);
    OutputTarget target(pipe.writeEnd());
    const std::string piece(2100, 'x');
    auto filled = std::async(std::launch::async, [&] {
        std::size_t written = 0;
        for (;;) {
            const std::size_t room = target.room();
            if (room == 0)
                return written;
            const FullWrite w = target.write(std::string_view(piece).substr(0, std::min(room, piece.size())));
            if (w.error != 0)
                return written;
            written += w.written;
        }
    });
    if (filled.wait_for(60s) != std::future_status::ready) {
        ADD_FAILURE() << "a write waited on the stopped reader";
        while (filled.wait_for(10ms) != std::future_status::ready)
            pipe.read(1 << 20);
        return;
    }
    const std::size_t written = filled.get();
    EXPECT_EQ(pipe.unread(), written);
    // Full but for the page kept back: the room is not wasted.
    EXPECT_GE(written, (pipe.capacity() / pageSize() - 2) * piece.size());
}

} // namespace
} // namespace quorlen
