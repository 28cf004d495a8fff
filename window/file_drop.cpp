#include "file_drop.h"

#include <QMimeData>
#include <QUrl>

namespace quorlen {

QStringList droppedFiles(const QMimeData& data)
{
    if (!data.hasUrls())
        return {};
    QStringList paths;
    for (const QUrl& url : data.urls()) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            return {};
        paths << url.toLocalFile();
    }
    return paths;
}

} // namespace quorlen
