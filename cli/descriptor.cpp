#include "descriptor.h"

#include "failure.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace quorlen::cli {

Descriptor::~Descriptor()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int Descriptor::close()
{
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
}

int openUnlessStopped(const std::string& name, int flags, const Environment& env)
{
    for (;;) {
        stopIfAsked(env);
        const int fd = ::open(name.c_str(), flags, 0666);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

} // namespace quorlen::cli
