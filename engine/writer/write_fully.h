#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace quorlen {

// How far a write got: what the file took, and why it stopped there.
struct FullWrite {
    std::size_t written = 0; // bytes taken, all of them unless error != 0
    int error = 0;           // 0, or the errno of the failure
};

// Writes all of bytes to fd, going on after short writes and interrupted
// calls. On a failure, says how much was taken before it (EIO for a write
// that took nothing), so a caller can keep what reached the file whole.
// `took`, when given, hears of every call's bytes.
FullWrite writeFullyCounted(int fd, std::string_view bytes, const std::function<void(std::size_t)>& took = {});

// The same, for callers that need only 0 or the errno of the failure.
inline int writeFully(int fd, std::string_view bytes)
{
    return writeFullyCounted(fd, bytes).error;
}

} // namespace quorlen
