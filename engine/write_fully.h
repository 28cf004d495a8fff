#pragma once

#include <string_view>

namespace quorlen {

// Writes all of bytes to fd, going on after short writes and interrupted
// calls. Returns 0, or the errno of the failure (EIO for a write that
// took nothing).
int writeFully(int fd, std::string_view bytes);

} // namespace quorlen
