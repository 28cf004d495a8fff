#include "export_preview.h"

#include "ansi_text.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <string>
#include <vector>

namespace quorlen {

namespace {

std::vector<std::string_view> linesOf(std::string_view bytes, std::string_view lineEnd)
{
    std::vector<std::string_view> lines;
    while (!bytes.empty()) {
        const std::size_t end = lineEnd.empty() ? std::string_view::npos : bytes.find(lineEnd);
        lines.push_back(bytes.substr(0, end));
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + lineEnd.size());
    }
    return lines;
}

} // namespace

QString previewText(const LineSource& rows, std::string_view lineEnd)
{
    const std::uint64_t shown = min(rows.lineCount(), WideCount(kPreviewRows)).low64();
    const std::string bytes = rows.lines(WideCount(), shown);
    const std::vector<std::string_view> lines = linesOf(bytes, lineEnd);
    const std::size_t headLines = lines.size() - std::min<std::size_t>(lines.size(), shown);
    QStringList text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i + 1 == kPreviewHeadLines && headLines > kPreviewHeadLines) {
            text << QStringLiteral("… %1 more lines of the head …")
                        .arg(QLocale().toString(static_cast<qulonglong>(headLines - i)));
            i = headLines - 1;
            continue;
        }
        text << textFromBytes(lines[i]);
    }
    return text.join(QLatin1Char('\n'));
}

} // namespace quorlen
