#include "engine/writer/output_file.h"

#include "engine/core/engine_error.h"
#include "engine/core/portable_memory.h"
#include "engine/writer/write_fully.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace quorlen {

OutputFile::OutputFile(std::string path)
    : path_(std::move(path))
    // Before the open: a constructor that throws runs no destructor, so a
    // failed allocation after it would leave the descriptor open.
    , buffer_(makeUninitialisedArray<char>(kBufferSize + kLinePadding))
{
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd_ < 0)
        fail("Cannot create file", errno);
}

OutputFile::~OutputFile()
{
    if (fd_ < 0)
        return;
    // Unwinding from another failure: keep the complete lines we hold, but
    // report nothing more, the first failure is the one the user sees.
    try {
        flush();
    } catch (const std::exception&) {
    }
    ::close(fd_);
}

void OutputFile::flush()
{
    const std::size_t n = used_;
    used_ = 0;
    writeAll(std::string_view(buffer_.get(), n));
}

void OutputFile::writeAll(std::string_view bytes)
{
    if (const int error = writeFully(fd_, bytes))
        fail("Cannot write file", error);
}

void OutputFile::close()
{
    flush();
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0)
        fail("Cannot write file", errno);
}

void OutputFile::fail(const char* what, int error)
{
    throw EngineError(std::string(what) + " " + path_ + ": " + std::strerror(error));
}

} // namespace quorlen
