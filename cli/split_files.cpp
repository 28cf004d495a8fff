#include "split_files.h"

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
    : rowsPerFile_(rowsPerFile), part_(part), range_(range)
{
    const std::size_t slash = output.rfind('/');
    const std::size_t base = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = output.rfind('.');
    // A leading dot names a hidden file; it is no suffix.
    const bool suffixed = dot != std::string::npos && dot > base;
    stem_ = output.substr(0, suffixed ? dot : std::string::npos);
    suffix_ = suffixed ? output.substr(dot) : std::string();
    const WideCount::Division files = part.count.divMod(rowsPerFile);
    const WideCount fileCount = files.quotient + WideCount(files.remainder > 0 ? 1 : 0);
    digits_ = std::max<std::size_t>(4, fileCount.toString().size());
    if (!empty()) {
        first_ = fileOf(range.first - part.first);
        last_ = fileOf(range.first + range.count - WideCount(1) - part.first);
    }
}

std::string SplitFiles::name(const WideCount& number) const
{
    std::string digits = number.toString();
    if (digits.size() < digits_)
        digits.insert(0, digits_ - digits.size(), '0');
    return stem_ + "-" + digits + suffix_;
}

WideCount SplitFiles::fileOf(const WideCount& row) const
{
    return row.divMod(rowsPerFile_).quotient + WideCount(1);
}

SplitFiles::File SplitFiles::file(const WideCount& number) const
{
    const WideCount start = part_.first + (number - WideCount(1)) * WideCount(rowsPerFile_);
    const WideCount end = min(start + WideCount(rowsPerFile_), part_.first + part_.count);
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
    const std::size_t slash = stem_.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : stem_.substr(0, slash);
    const std::string prefix = stem_.substr(slash == std::string::npos ? 0 : slash + 1) + "-";
    const std::unique_ptr<DIR, DirectoryCloser> dir(::opendir(folder.c_str()));
    if (!dir)
        return held;
    while (const dirent* entry = ::readdir(dir.get())) {
        const std::string_view name = entry->d_name;
        if (name.size() != prefix.size() + digits_ + suffix_.size() || !name.starts_with(prefix)
            || !name.ends_with(suffix_))
            continue;
        const auto number = WideCount::parse(name.substr(prefix.size(), digits_));
        if (!number || *number < first_ || *number > last_)
            continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode))
            held += WideCount(static_cast<std::uint64_t>(st.st_blocks) * 512);
    }
    return held;
}

} // namespace quorlen::cli
