#include "environment.h"

#include <sched.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace quorlen::cli {

namespace {

unsigned usableCores()
{
#if !defined(__EMSCRIPTEN__) // WebAssembly has no affinity to ask
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return static_cast<unsigned>(n);
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

Environment processEnvironment()
{
    Environment e;
    e.errIsTerminal = ::isatty(e.err) == 1;
    e.outIsTerminal = ::isatty(e.out) == 1;
    e.cores = usableCores();
    e.freeBytes = [](int fd) -> std::optional<std::uint64_t> {
        struct statvfs fs {};
        if (::fstatvfs(fd, &fs) != 0)
            return std::nullopt;
        return static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
    };
    return e;
}

} // namespace quorlen::cli
