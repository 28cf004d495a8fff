#include "progress_text.h"

namespace quorlen {

QString shownProgress(std::string_view text, const std::string& decimalSeparator)
{
    QString shown = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    shown.replace(QLatin1Char(kRunSeparator), QString::fromStdString(decimalSeparator));
    return shown;
}

} // namespace quorlen
