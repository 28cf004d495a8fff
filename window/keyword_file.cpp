#include "keyword_file.h"

#include "ansi_text.h"
#include "engine/lists/keyword_lines.h"

#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <string>
#include <string_view>

namespace quorlen {

namespace {

constexpr qint64 kChunk = qint64{1} << 20;

[[noreturn]] void cannotOpen(const QString& path)
{
    throw KeywordFileError("Cannot open file " + QFileInfo(path).absoluteFilePath().toStdString());
}

[[noreturn]] void exceedsCapacity()
{
    throw KeywordFileError("Text exceeds memo capacity");
}

// The file's bytes up to its first NUL; more than limit bytes throw, so a
// huge file is never read whole.
std::string readUpToNul(const QString& path, std::size_t limit)
{
    QFile file(path);
    // Qt refuses to open a folder, so it fails here like a missing file.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        cannotOpen(path);
    std::string bytes;
    for (;;) {
        const std::size_t at = bytes.size();
        bytes.resize(at + static_cast<std::size_t>(kChunk));
        const qint64 got = file.read(bytes.data() + at, kChunk);
        if (got < 0)
            cannotOpen(path);
        bytes.resize(at + static_cast<std::size_t>(got));
        const std::size_t nul = bytes.find('\0', at);
        if (nul != std::string::npos)
            bytes.resize(nul);
        if (bytes.size() > limit)
            exceedsCapacity();
        if (nul != std::string::npos || got == 0)
            return bytes;
    }
}

// The memo text of the lines: '\n' between them, and one after the last when
// the file ends in a break, so the memo counts the same lines.
std::string memoBytes(std::string_view fileBytes, const MemoCapacity& capacity)
{
    const PaddedLines lines = keywordLines(fileBytes);
    if (static_cast<std::size_t>(lines.count()) > capacity.lines)
        exceedsCapacity();
    std::string text;
    text.reserve(keywordBytes(fileBytes).size());
    for (std::int32_t i = 0; i < lines.count(); ++i) {
        const std::string_view line = lines.line(i);
        if (line.size() > capacity.lineBytes)
            exceedsCapacity();
        if (i > 0)
            text += '\n';
        text += line;
    }
    if (endsWithBreak(fileBytes))
        text += '\n';
    return text;
}

} // namespace

QString keywordText(std::string_view fileBytes, const MemoCapacity& capacity)
{
    if (keywordBytes(fileBytes).size() > capacity.bytes)
        exceedsCapacity();
    return textFromBytes(memoBytes(fileBytes, capacity));
}

QString readKeywordFile(const QString& path, const MemoCapacity& capacity)
{
    return keywordText(readUpToNul(path, capacity.bytes), capacity);
}

} // namespace quorlen
