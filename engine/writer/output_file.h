#pragma once

#include "engine/core/padded_lines.h"

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace quorlen {

// The run's output: created or cut to length 0, written as raw bytes through
// one large buffer. Every failure (open, write, close) throws EngineError
// naming the path and the system's reason. The descriptor is closed on every
// way out; lines already buffered are still written when an exception unwinds.
class OutputFile {
public:
    static constexpr std::size_t kBufferSize = std::size_t{1} << 20;

    explicit OutputFile(std::string path);
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    ~OutputFile();

    // Room for n more bytes without a flush, plus kLinePadding bytes after
    // them that may be scribbled on; makes room when needed. Returns where to
    // write them, or nullptr when n exceeds the buffer.
    char* reserve(std::size_t n)
    {
        if (n > kBufferSize - used_) [[unlikely]] {
            flush();
            if (n > kBufferSize)
                return nullptr;
        }
        return buffer_.get() + used_;
    }
    void commit(std::size_t n) { used_ += n; }

    void append(std::string_view bytes)
    {
        if (bytes.empty())
            return;
        if (char* at = reserve(bytes.size())) {
            std::memcpy(at, bytes.data(), bytes.size());
            commit(bytes.size());
        } else {
            writeAll(bytes);
        }
    }

    void flush();
    // Writes what is buffered and closes; throws when either fails.
    void close();

    const std::string& path() const { return path_; }

private:
    void writeAll(std::string_view bytes);
    [[noreturn]] void fail(const char* what, int error);

    std::string path_;
    std::unique_ptr<char[]> buffer_;
    int fd_ = -1;
    std::size_t used_ = 0;
};

} // namespace quorlen
