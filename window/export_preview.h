#pragma once

#include "engine/core/line_source.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quorlen {

// The rows the export dialog shows, in its preview.
inline constexpr std::uint64_t kPreviewRows = 5;
// A longer head shows its first lines and how many more follow: the
// Microsoft file's head holds an Ad Group record for every ad group, and
// the rows themselves would otherwise be out of sight.
inline constexpr std::size_t kPreviewHeadLines = 8;

// The first bytes of an export as text, one line of the file per line: its
// head and its first kPreviewRows rows, formed by the rows it writes. Each
// row is one line ending in lineEnd; whatever comes before the rows is the
// head.
QString previewText(const LineSource& rows, std::string_view lineEnd);

} // namespace quorlen
