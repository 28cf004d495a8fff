#include "engine/writer/output_target.h"

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorlen {

OutputTarget::OutputTarget(int fd) : fd_(fd)
{
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return;
    const int flags = ::fcntl(fd_, F_GETFL);
    if (S_ISREG(st.st_mode)) {
        base_ = (flags >= 0 && (flags & O_APPEND) != 0) ? st.st_size : ::lseek(fd_, 0, SEEK_CUR);
        regular_ = base_ >= 0;
    }
    // A non-blocking pipe never waits: a write into a full one fails at
    // once, as it always has.
    blockingPipe_ = S_ISFIFO(st.st_mode) && flags >= 0 && (flags & O_NONBLOCK) == 0;
    if (const long page = ::sysconf(_SC_PAGESIZE); page > 0)
        page_ = page;
    if (blockingPipe_)
        capacity_ = ::fcntl(fd_, F_GETPIPE_SZ);
    if (capacity_ > 0)
        slots_.emplace(static_cast<std::size_t>(capacity_ / page_), static_cast<std::size_t>(page_));
}

std::size_t OutputTarget::room()
{
    constexpr std::size_t kAny = std::numeric_limits<std::size_t>::max();
    emptyAtRoom_ = false;
    if (!blockingPipe_)
        return kAny;
    int unread = 0;
    if (!slots_ || ::ioctl(fd_, FIONREAD, &unread) != 0 || unread < 0)
        return kAny; // not told: the pieces' pace alone bounds a write
    // Only a reader changes the pipe meanwhile, and it only empties it.
    emptyAtRoom_ = unread == 0;
    return slots_->freeBytes(static_cast<std::size_t>(unread));
}

FullWrite OutputTarget::write(std::string_view bytes)
{
    if (!slots_)
        return writeFullyCounted(fd_, bytes);
    bool empty = emptyAtRoom_;
    return writeFullyCounted(fd_, bytes, [&](std::size_t took) {
        slots_->wrote(took, empty);
        empty = false;
    });
}

bool OutputTarget::awaitRoom(std::chrono::milliseconds timeout) const
{
    pollfd want{fd_, POLLOUT, 0};
    const int ready = ::poll(&want, 1, static_cast<int>(timeout.count()));
    // A reader gone or an error ends the wait too: the write then tells.
    return ready > 0 || (ready < 0 && errno != EINTR);
}

bool OutputTarget::cutBackTo(std::uint64_t bytes) const
{
    if (!regular_)
        return false;
    const off_t end = base_ + static_cast<off_t>(bytes);
    if (::ftruncate(fd_, end) != 0)
        return false;
    ::lseek(fd_, end, SEEK_SET);
    return true;
}

} // namespace quorlen
