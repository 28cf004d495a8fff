#include "list_reading.h"

#include "descriptor.h"
#include "engine/lists/keyword_lines.h"
#include "failure.h"
#include "messages.h"
#include "tidy_note.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace quorlen::cli {

namespace {

std::string readAll(int fd, const std::string& name, const Environment& env)
{
    // A regular file is read into one buffer of its size; anything else
    // (standard input, a pipe) in growing steps.
    struct stat st {};
    std::size_t step = std::size_t{64} << 10;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        step = static_cast<std::size_t>(st.st_size) + 1;
    std::string bytes;
    for (;;) {
        stopIfAsked(env); // a terminal or a pipe may keep the reader waiting
        const std::size_t at = bytes.size();
        bytes.resize(at + step);
        const ssize_t n = ::read(fd, bytes.data() + at, step);
        const int error = errno;
        bytes.resize(at + static_cast<std::size_t>(std::max<ssize_t>(n, 0)));
        if (n < 0 && error == EINTR)
            continue;
        if (n < 0)
            throw Failure("Cannot open file " + name + ": " + reason(error));
        if (n == 0)
            return bytes;
        step = std::max(step, bytes.size());
    }
}

// The lines of one keyword list; the file's bytes are dropped once split.
PaddedLines readList(const std::string& name, const Environment& env)
{
    std::string bytes;
    if (name == "-") {
        bytes = readAll(env.in, "-", env);
    } else {
        const Descriptor file(openUnlessStopped(name, O_RDONLY | O_CLOEXEC, env));
        if (file.get() < 0)
            throw Failure("Cannot open file " + name + ": " + reason(errno));
        bytes = readAll(file.get(), name, env);
    }
    try {
        return keywordLines(bytes);
    } catch (const std::length_error&) {
        throw Failure("Cannot open file " + name + ": more than 2147483647 lines");
    }
}

// The list that names the ad groups takes part, and every line names one.
void checkAdGroups(const std::string& name, const PaddedLines& lines)
{
    if (lines.count() == 0)
        throw Failure(name + " holds no line, so it cannot name the ad groups");
    for (std::int32_t i = 0; i < lines.count(); ++i)
        if (lines.line(i).empty())
            throw Failure(name + " line " + std::to_string(i + 1) + " is empty: it cannot name an ad group");
}

} // namespace

ListColumns readLists(const Options& o, const Environment& env)
{
    const auto note = [&](const std::string& text) {
        if (!o.quiet)
            tell(env, text);
    };
    ListColumns read;
    for (std::size_t k = 0; k < o.lists.size(); ++k) {
        const std::string& name = o.lists[k];
        PaddedLines lines = readList(name, env);
        if (o.tidy.any()) {
            TidiedLines tidied = tidyLines(lines, o.tidy);
            lines = std::move(tidied.lines);
            if (tidied.counts.any())
                note(tidyNote(name, tidied.counts));
        }
        if (o.adGroupList && *o.adGroupList == k + 1) {
            checkAdGroups(name, lines);
            read.adGroupColumn = read.columns.size();
        }
        if (lines.count() == 0)
            note("note: " + name + " holds no line and takes no part");
        else
            read.columns.push_back(std::move(lines));
    }
    return read;
}

} // namespace quorlen::cli
