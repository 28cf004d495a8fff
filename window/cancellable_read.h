#pragma once

#include "tables/read_stop.h"

#include <QString>

#include <functional>
#include <optional>
#include <utility>

class QWidget;

namespace quorlen {

// Runs a long read on a thread of its own while the window stays live:
// the wait cursor at once and, should it take more than a second, a
// dialog whose Cancel (or Escape) asks the read to stop. True when the
// read ran to its end; false when it was cancelled. What the read throws,
// other than its stop, is thrown here.
bool runCancellably(QWidget* parent, const QString& what, const std::function<void(const ReadStop&)>& read);

// The same for a read that gives a value: nothing when it was cancelled.
template <typename Read>
auto readCancellably(QWidget* parent, const QString& what, Read read)
    -> std::optional<decltype(read(std::declval<const ReadStop&>()))>
{
    std::optional<decltype(read(std::declval<const ReadStop&>()))> result;
    const bool ended = runCancellably(parent, what, [&](const ReadStop& stop) { result.emplace(read(stop)); });
    return ended ? std::move(result) : std::nullopt;
}

} // namespace quorlen
