#include "engine/writer/earlier_files.h"

#include "engine/core/engine_error.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace quorlen {

namespace {

struct DirectoryCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

} // namespace

std::vector<std::string> earlierFilesPast(const NumberedFiles& files, const WideCount& last)
{
    std::vector<std::string> names;
    const std::unique_ptr<DIR, DirectoryCloser> dir(::opendir(files.folder().c_str()));
    if (!dir)
        return names;
    std::set<WideCount> past;
    while (const dirent* entry = ::readdir(dir.get())) {
        const auto number = files.anyNumberOf(entry->d_name);
        if (!number || *number <= last)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
            past.insert(*number);
    }
    for (WideCount n = last + WideCount(1); past.contains(n); n += WideCount(1))
        names.push_back(files.name(n));
    return names;
}

WideCount bytesHeld(const std::vector<std::string>& names)
{
    WideCount held;
    for (const std::string& name : names) {
        struct stat st {};
        if (::stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            held += WideCount(static_cast<std::uint64_t>(st.st_blocks) * 512);
    }
    return held;
}

void removeFiles(const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        if (::unlink(name.c_str()) != 0 && errno != ENOENT)
            throw EngineError("Cannot remove file " + name + ": " + std::strerror(errno));
}

std::string namesOfRun(const std::vector<std::string>& names)
{
    if (names.empty())
        return {};
    if (names.size() == 1)
        return names.front();
    return names.front() + (names.size() == 2 ? " and " : " to ") + names.back();
}

} // namespace quorlen
