#include "list_reading.h"

#include "descriptor.h"
#include "engine/core/engine_error.h"
#include "engine/lists/keyword_lines.h"
#include "engine/lists/tidy_rules.h"
#include "failure.h"
#include "messages.h"
#include "table_reading.h"
#include "tables/file_text.h"
#include "tables/legacy_encoding.h"
#include "tidy_note.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace quorlen::cli {

namespace {

std::string readAll(int fd, const std::string& name, const Environment& env)
{
    // A regular file is read into one buffer of its size; anything else
    // (standard input, a pipe) in growing steps.
    struct stat st {};
    std::size_t step = std::size_t{64} << 10;
    // One byte more than the file, so the read that finds the end takes no
    // second buffer.
    std::optional<std::size_t> whole;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        whole = step = static_cast<std::size_t>(st.st_size) + 1;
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
        // A regular file comes in reads of at most 2 GiB until it is whole;
        // one that grows while it is read, and anything else, in growing
        // steps.
        step = whole && bytes.size() < *whole ? *whole - bytes.size() : std::max(step, bytes.size());
    }
}

// The bytes of a LIST: a file, or standard input for "-".
std::string readBytes(const std::string& name, const Environment& env)
{
    if (name == "-")
        return readAll(env.in, "-", env);
    const Descriptor file(openUnlessStopped(name, O_RDONLY | O_CLOEXEC, env));
    if (file.get() < 0)
        throw Failure("Cannot open file " + name + ": " + reason(errno));
    return readAll(file.get(), name, env);
}

// A LIST read: its lines, and the notes on it without its name.
struct ReadList {
    PaddedLines lines;
    std::vector<std::string> notes;
};

// One LIST: a table's column when it is named as one (standard input never
// is), else one keyword per line. The file's bytes are dropped once split.
ReadList readList(const std::string& name, const TableChoice& choice, const std::optional<std::string>& encoding,
                  ListPlace place, const Environment& env)
{
    ReadList read;
    const auto kind = name == "-" ? std::nullopt : tableKind(name);
    if (kind) {
        TableList table = isWorkbook(*kind)
                              ? readWorkbookList(name, *kind, choice, place, env)
                              : readTextTable(readBytes(name, env), encoding, *kind, name, choice, place, env);
        read.lines = std::move(table.lines);
        read.notes = std::move(table.notes);
        return read;
    }
    try {
        KeywordList list = keywordList(listBytes(readBytes(name, env), encoding));
        read.lines = std::move(list.lines);
        read.notes = list.reading.notes();
    } catch (const EngineError& e) {
        throw Failure(name + ": " + e.what());
    } catch (const EncodingError& e) {
        throw Failure(name + ": " + e.what());
    } catch (const std::length_error&) {
        throw Failure("Cannot open file " + name + ": more than 2147483647 lines");
    }
    return read;
}

// What a list may name: "ad group" or "campaign".
struct Naming {
    const char* plural;
    const char* one;
};
constexpr Naming kCampaigns{"campaigns", "a campaign"};
constexpr Naming kAdGroups{"ad groups", "an ad group"};

// A list that names campaigns or ad groups takes part, and every line names one.
void checkNames(const std::string& name, const PaddedLines& lines, std::span<const std::int32_t> dropped,
                const Naming& naming)
{
    if (lines.count() == 0)
        throw Failure(name + " holds no line, so it cannot name the " + naming.plural);
    for (std::int32_t i = 0; i < lines.count(); ++i)
        if (lines.line(i).empty())
            throw Failure(name + " line " + std::to_string(lineBeforeTidy(dropped, i) + 1) + " is empty: it cannot name "
                          + naming.one);
}

} // namespace

std::int32_t ListColumns::givenLine(std::size_t column, std::int32_t line) const
{
    return column < dropped.size() ? lineBeforeTidy(dropped[column], line) : line;
}

ListColumns readLists(const Options& o, const Environment& env)
{
    const auto note = [&](const std::string& text) {
        if (!o.quiet)
            tell(env, text);
    };
    ListColumns read;
    for (std::size_t k = 0; k < o.lists.size(); ++k) {
        const std::string& name = o.lists[k];
        ReadList list = readList(name, k < o.tables.size() ? o.tables[k] : TableChoice{},
                                 k < o.encodings.size() ? o.encodings[k] : std::nullopt, {k + 1, o.lists.size()}, env);
        for (const std::string& text : list.notes)
            note(name + ": " + text);
        PaddedLines lines = std::move(list.lines);
        std::vector<std::int32_t> dropped;
        if (o.tidy.any()) {
            TidiedLines tidied = tidyLines(lines, o.tidy);
            lines = std::move(tidied.lines);
            dropped = std::move(tidied.dropped);
            if (tidied.counts.any())
                note(tidyNote(name, tidied.counts));
        }
        if (o.campaignList && *o.campaignList == k + 1) {
            checkNames(name, lines, dropped, kCampaigns);
            read.campaignColumn = read.columns.size();
        }
        if (o.adGroupList && *o.adGroupList == k + 1) {
            checkNames(name, lines, dropped, kAdGroups);
            read.adGroupColumn = read.columns.size();
        }
        if (lines.count() == 0) {
            note("note: " + name + " holds no line and takes no part");
        } else {
            read.columns.push_back(std::move(lines));
            read.names.push_back(name);
            read.dropped.push_back(std::move(dropped));
        }
    }
    return read;
}

} // namespace quorlen::cli
