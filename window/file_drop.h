#pragma once

#include <QStringList>

class QMimeData;

namespace quorlen {

// The local files a drag carries, in its order; empty when it carries
// anything else as well (text alone, a remote address), which the text
// widget then takes as it always does.
QStringList droppedFiles(const QMimeData& data);

} // namespace quorlen
