#pragma once

#include "engine/core/mixed_radix.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>

namespace quorlen {

// The file each column was loaded from, while the column still shows it: a
// run's output chosen as one of them would overwrite a list the window is
// combining. A column forgets its file when it is emptied or its text is
// replaced by another list; edits and tidying keep it, since the file is
// still the list the column came from. A column that shows nothing has no
// file.
class ListFiles {
public:
    void remember(std::size_t column, const QString& path) { paths_.at(column) = path; }
    void forget(std::size_t column) { paths_.at(column).clear(); }

    // The first column loaded from the regular file at path: the same file
    // as it stands now (device and inode, through links). None when path
    // names no regular file, or none of theirs.
    std::optional<std::size_t> columnLoadedFrom(const QString& path) const;

private:
    std::array<QString, kMaxColumns> paths_;
};

} // namespace quorlen
