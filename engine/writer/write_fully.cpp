#include "engine/writer/write_fully.h"

#include <cerrno>
#include <unistd.h>

namespace quorlen {

FullWrite writeFullyCounted(int fd, std::string_view bytes, const std::function<void(std::size_t)>& took)
{
    FullWrite result;
    while (result.written < bytes.size()) {
        const std::size_t left = bytes.size() - result.written;
        const ssize_t n = ::write(fd, bytes.data() + result.written, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            result.error = n < 0 ? errno : EIO;
            return result;
        }
        result.written += static_cast<std::size_t>(n);
        if (took)
            took(static_cast<std::size_t>(n));
    }
    return result;
}

} // namespace quorlen
