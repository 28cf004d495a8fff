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

// What a list may name: "ad group" or "campaign".
struct Naming {
    const char* plural;
    const char* one;
};
constexpr Naming kCampaigns{"campaigns", "a campaign"};
constexpr Naming kAdGroups{"ad groups", "an ad group"};

// A list that names campaigns or ad groups takes part, and every line names one.
void checkNames(const std::string& name, const PaddedLines& lines, const Naming& naming)
{
    if (lines.count() == 0)
        throw Failure(name + " holds no line, so it cannot name the " + naming.plural);
    for (std::int32_t i = 0; i < lines.count(); ++i)
        if (lines.line(i).empty())
            throw Failure(name + " line " + std::to_string(i + 1) + " is empty: it cannot name " + naming.one);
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
        if (o.campaignList && *o.campaignList == k + 1) {
            checkNames(name, lines, kCampaigns);
            read.campaignColumn = read.columns.size();
        }
        if (o.adGroupList && *o.adGroupList == k + 1) {
            checkNames(name, lines, kAdGroups);
            read.adGroupColumn = read.columns.size();
        }
        if (lines.count() == 0) {
            note("note: " + name + " holds no line and takes no part");
        } else {
            read.columns.push_back(std::move(lines));
            read.names.push_back(name);
        }
    }
    return read;
}

} // namespace quorlen::cli
