#include "list_files.h"

#include <QFile>

#include <filesystem>
#include <system_error>

namespace quorlen {

namespace {

std::filesystem::path native(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

} // namespace

std::optional<std::size_t> ListFiles::columnLoadedFrom(const QString& path) const
{
    // A device may well be read and written (/dev/null).
    std::error_code error;
    if (!std::filesystem::is_regular_file(native(path), error))
        return std::nullopt;
    for (std::size_t k = 0; k < paths_.size(); ++k) {
        if (paths_[k].isEmpty())
            continue;
        // A list file gone since is an error here, and no match.
        if (std::filesystem::equivalent(native(path), native(paths_[k]), error))
            return k;
    }
    return std::nullopt;
}

} // namespace quorlen
