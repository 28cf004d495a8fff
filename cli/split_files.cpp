#include "split_files.h"

#include "engine/writer/earlier_files.h"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>

namespace quorlen::cli {

namespace {

struct DirectoryCloser {
    void operator()(DIR* d) const { ::closedir(d); }
};

} // namespace

SplitFiles::SplitFiles(std::string output, std::uint64_t rowsPerFile, const LineRange& part, const LineRange& range)
    : files_(output, rowsPerFile, part.count), part_(part), range_(range)
{
    if (!empty()) {
        first_ = fileOf(range.first - part.first);
        last_ = fileOf(range.first + range.count - WideCount(1) - part.first);
    }
}

SplitFiles::File SplitFiles::file(const WideCount& number) const
{
    const LineRange inPart = files_.rows(number);
    const WideCount start = part_.first + inPart.first;
    const WideCount end = start + inPart.count;
    const WideCount from = std::max(start, range_.first);
    const WideCount to = min(end, range_.first + range_.count);
    return {{start, end - start}, {from - start, to - from}};
}

WideCount SplitFiles::bytes(const LineSource& rows, std::size_t headBytes) const
{
    if (empty())
        return {};
    // Every file the run writes is started by it, but the first when the
    // range begins inside it; none gets a head at the source's row 0.
    WideCount heads = last_ - first_ + WideCount(1);
    const File firstFile = file(first_);
    if (!firstFile.written.first.isZero() || firstFile.rows.first.isZero())
        heads -= WideCount(1);
    return rows.bytesOf(range_) + heads * WideCount(headBytes);
}

WideCount SplitFiles::heldBytes() const
{
    WideCount held;
    if (empty())
        return held;
    const std::unique_ptr<DIR, DirectoryCloser> dir(::opendir(files_.folder().c_str()));
    if (!dir)
        return held;
    while (const dirent* entry = ::readdir(dir.get())) {
        const auto number = files_.numberOf(entry->d_name);
        if (!number || *number < first_ || *number > last_)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
            held += WideCount(static_cast<std::uint64_t>(st.st_blocks) * 512);
    }
    return held;
}

std::vector<std::string> SplitFiles::earlierFiles() const
{
    if (empty())
        return {};
    return earlierFilesPast(files_, last_);
}

} // namespace quorlen::cli
