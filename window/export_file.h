#pragma once

#include <atomic>
#include <string>

namespace quorlen {

// An export's output file as its own thread opens it.
struct OpenedFile {
    int fd = -1;   // -1: not opened
    int error = 0; // why not, or 0 when a stop came first
};

// Creates or empties path for writing. open(2) of a FIFO that has no reader
// waits for one, and nothing but a signal ends that wait, so the file is
// opened without waiting (O_NONBLOCK: a FIFO without a reader refuses with
// ENXIO at once) and tried again every few milliseconds until a reader
// comes or `stop` is set. The descriptor blocks again once open, as the
// writer expects of a pipe.
OpenedFile openExportFile(const std::string& path, const std::atomic<int>& stop);

} // namespace quorlen
