#include "keyword_file.h"

#include "ansi_text.h"

#include <QFile>
#include <QFileInfo>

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

// CR LF, lone CR and lone LF each become one LF; checks the line limits on
// the way.
std::string normaliseBreaks(std::string_view bytes, const MemoCapacity& capacity)
{
    std::string text;
    text.reserve(bytes.size());
    std::size_t lines = 0;
    std::size_t lineStart = 0;
    const auto endLine = [&] {
        if (text.size() - lineStart > capacity.lineBytes)
            exceedsCapacity();
        text += '\n';
        lineStart = text.size();
        ++lines;
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r') {
            endLine();
            if (i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            endLine();
        } else {
            text += c;
        }
    }
    // A last line without a break counts; the empty one after a last break
    // does not.
    if (text.size() > lineStart) {
        if (text.size() - lineStart > capacity.lineBytes)
            exceedsCapacity();
        ++lines;
    }
    if (lines > capacity.lines)
        exceedsCapacity();
    return text;
}

} // namespace

QString keywordText(std::string_view fileBytes, const MemoCapacity& capacity)
{
    const std::string_view bytes = fileBytes.substr(0, fileBytes.find('\0'));
    if (bytes.size() > capacity.bytes)
        exceedsCapacity();
    return textFromBytes(normaliseBreaks(bytes, capacity));
}

QString readKeywordFile(const QString& path, const MemoCapacity& capacity)
{
    return keywordText(readUpToNul(path, capacity.bytes), capacity);
}

} // namespace quorlen
