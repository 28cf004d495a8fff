#include "export_file.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quorlen {

namespace {

// How long a Cancel may wait for the next try: well within a frame.
constexpr std::chrono::milliseconds kReaderPoll{10};

// ENXIO means a FIFO without a reader only for a FIFO; a device without
// its driver says the same, and no wait brings that one.
bool isFifo(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

} // namespace

OpenedFile openExportFile(const std::string& path, const std::atomic<int>& stop)
{
    while (stop.load() == 0) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
        if (fd >= 0) {
            const int flags = ::fcntl(fd, F_GETFL);
            if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
                const int error = errno;
                ::close(fd);
                return {-1, error};
            }
            return {fd, 0};
        }
        if (errno == EINTR)
            continue;
        const int error = errno;
        if (error != ENXIO || !isFifo(path))
            return {-1, error};
        std::this_thread::sleep_for(kReaderPoll);
    }
    return {};
}

} // namespace quorlen
