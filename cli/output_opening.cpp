#include "output_opening.h"

#include "descriptor.h"
#include "engine/writer/earlier_files.h"
#include "failure.h"
#include "progress_line.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quorlen::cli {

namespace {

std::string folderOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Where the bytes written to `path` land: the end of its chain of symbolic
// links, which opening with O_CREAT creates when it is missing.
std::string linkTarget(std::string path)
{
    for (int hop = 0; hop < 40; ++hop) { // the kernel gives up after 40 links too
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) == target.size())
            return path;
        target.resize(static_cast<std::size_t>(n));
        path = target.starts_with('/') ? target : folderOf(path) + "/" + target;
    }
    return path;
}

// Where an output path writes: the file at the end of its links, or the
// folder that will hold that file when it does not exist yet.
struct Place {
    Descriptor fd; // opened for fstat only (a FIFO does not wait); -1 when nothing opens
    bool exists = false;
};

Place placeOf(const std::string& path)
{
    const std::string target = linkTarget(path);
    const int file = ::open(target.c_str(), O_PATH | O_CLOEXEC);
    if (file >= 0)
        return {Descriptor(file), true};
    return {Descriptor(::open(folderOf(target).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC)), false};
}

// The bytes the output may take: the free space of the file system it goes
// to, plus what the file being replaced holds now. nullopt when that is not
// known or the output is not a regular file (a device, a pipe, a folder).
std::optional<WideCount> roomFor(const Options& o, const Environment& env)
{
    struct stat st {};
    if (!o.output) {
        if (::fstat(env.out, &st) != 0 || !S_ISREG(st.st_mode))
            return std::nullopt;
        const auto free = env.freeBytes(env.out);
        return free ? std::optional<WideCount>(*free) : std::nullopt;
    }
    const Place place = placeOf(*o.output);
    if (place.fd.get() < 0 || ::fstat(place.fd.get(), &st) != 0)
        return std::nullopt; // creating the file will tell what is wrong
    if (place.exists && !S_ISREG(st.st_mode))
        return std::nullopt;
    const auto free = env.freeBytes(place.fd.get());
    if (!free)
        return std::nullopt;
    const std::uint64_t replaced = place.exists && !o.append ? static_cast<std::uint64_t>(st.st_blocks) * 512 : 0;
    return WideCount(*free) + WideCount(replaced);
}

void refuseBeyond(const std::string& output, const WideCount& need, const std::optional<WideCount>& available)
{
    if (!available || need <= *available)
        return;
    throw Failure("not enough space for " + output + ": the output needs " + groupedDigits(need)
                  + " bytes, its file system has " + groupedDigits(*available)
                  + " free; write a smaller selection with --limit or --part, or use --force to write anyway");
}

int outputFlags(const Options& o)
{
    return O_WRONLY | O_CREAT | O_CLOEXEC | (o.append ? O_APPEND : O_TRUNC);
}

} // namespace

std::string outputName(const Options& o)
{
    return o.output ? *o.output : std::string("standard output");
}

void checkSpace(const Options& o, const Environment& env, const WideCount& need)
{
    if (!o.force && env.freeBytes)
        refuseBeyond(outputName(o), need, roomFor(o, env));
}

void checkSpace(const Options& o, const Environment& env, const WideCount& need, const SplitFiles& files)
{
    if (o.force || !env.freeBytes || files.empty())
        return;
    const std::string first = files.name(files.first());
    const Descriptor folder(::open(folderOf(first).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (folder.get() < 0)
        return; // creating the files will tell what is wrong
    const auto free = env.freeBytes(folder.get());
    if (!free)
        return;
    // A run that replaces its files frees what they hold, and what the
    // files of an earlier split that it removes hold.
    const WideCount replaced = o.append ? WideCount() : files.heldBytes() + bytesHeld(files.earlierFiles());
    const std::string names = files.first() == files.last() ? first : first + " to " + files.name(files.last());
    refuseBeyond(names, need, WideCount(*free) + replaced);
}

void checkOutputIsNoList(const Options& o, const Environment& env)
{
    // Standard output too: `quorlen-cli a.txt b.txt >> a.txt` would grow
    // the list with its own combinations.
    struct stat out {};
    const int found = o.output ? ::stat(o.output->c_str(), &out) : ::fstat(env.out, &out);
    // A device or a FIFO may well be both read and written (/dev/null).
    if (found != 0 || !S_ISREG(out.st_mode))
        return;
    for (const std::string& list : o.lists) {
        struct stat in {};
        const int listFound = list == "-" ? ::fstat(env.in, &in) : ::stat(list.c_str(), &in);
        if (listFound == 0 && in.st_dev == out.st_dev && in.st_ino == out.st_ino)
            throw Failure((o.output ? "Cannot write file " + *o.output : std::string("Cannot write standard output"))
                          + ": it is "
                          + (list == "-" ? std::string("standard input, read as a keyword list")
                                         : "the keyword list " + list)
                          + "; write the output to another file");
    }
}

int openOutput(const Options& o, const Environment& env)
{
    const int fd = openUnlessStopped(*o.output, outputFlags(o), env);
    if (fd < 0)
        throw Failure("Cannot create file " + *o.output + ": " + reason(errno));
    return fd;
}

int openSplitFile(const Options& o, const std::string& name, const Environment& env)
{
    return openUnlessStopped(name, outputFlags(o), env);
}

} // namespace quorlen::cli
