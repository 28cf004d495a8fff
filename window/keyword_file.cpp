#include "keyword_file.h"

#include "ansi_text.h"
#include "engine/core/engine_error.h"
#include "engine/lists/keyword_lines.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace quorlen {

namespace {

using namespace std::string_view_literals;

constexpr qint64 kChunk = qint64{1} << 20;

QString absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

[[noreturn]] void cannotOpen(const QString& path)
{
    throw KeywordFileError("Cannot open file " + absolute(path).toStdString());
}

[[noreturn]] void exceedsCapacity()
{
    throw KeywordFileError("Text exceeds memo capacity");
}

bool startsWithUtf16Mark(std::string_view bytes)
{
    return bytes.starts_with("\xFF\xFE"sv) || bytes.starts_with("\xFE\xFF"sv);
}

// Where UTF-16 behind its mark ends (its first U+0000), searched from at.
std::size_t utf16End(std::string_view bytes, std::size_t at)
{
    for (std::size_t i = std::max<std::size_t>(2, at & ~std::size_t{1}); i + 1 < bytes.size(); i += 2) {
        if (bytes[i] == '\0' && bytes[i + 1] == '\0')
            return i;
    }
    return std::string_view::npos;
}

// Reads the file in chunks, calling done(bytes, at) after each with where
// the new ones start, until done says the rest does not matter or the file
// ends.
template <typename Done>
std::string readChunks(const QString& path, Done&& done)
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
        if (got == 0 || done(std::string_view(bytes), at))
            return bytes;
    }
}

// The file's bytes as far as its text can reach: to its end, or to the
// chunk holding the NUL that ends it. A NUL in a file without a UTF-16 mark
// ends the text, but the engine still looks at the bytes after it to tell
// UTF-16 without a mark, so the chunk is kept whole. More bytes than a text
// within limit can come from throw, so a huge file is never read whole.
std::string readListBytes(const QString& path, std::size_t limit)
{
    return readChunks(path, [limit](std::string_view bytes, std::size_t at) {
        const bool utf16 = startsWithUtf16Mark(bytes);
        const std::size_t end = std::min(utf16 ? utf16End(bytes, at) : bytes.find('\0', at), bytes.size());
        // UTF-16 takes at least one byte of UTF-8 for two; a UTF-8 mark is
        // three bytes that are no text.
        if (utf16 ? end - 2 > 2 * limit : end > limit + 3)
            exceedsCapacity();
        return end < bytes.size();
    });
}

// The memo text of lines: '\n' between them, and one after the last when
// finalBreak, so the memo counts the same lines; textBytes is the size of
// the text they came from, for the capacity.
QString memoText(const PaddedLines& lines, bool finalBreak, std::size_t textBytes, const MemoCapacity& capacity)
{
    if (textBytes > capacity.bytes || static_cast<std::size_t>(lines.count()) > capacity.lines)
        exceedsCapacity();
    std::string text;
    text.reserve(textBytes);
    for (std::int32_t i = 0; i < lines.count(); ++i) {
        const std::string_view line = lines.line(i);
        if (line.size() > capacity.lineBytes)
            exceedsCapacity();
        if (i > 0)
            text += '\n';
        text += line;
    }
    if (finalBreak)
        text += '\n';
    return textFromBytes(text);
}

} // namespace

MemoList keywordMemoList(std::string_view fileBytes, const MemoCapacity& capacity)
{
    const KeywordList list = keywordList(fileBytes);
    return {memoText(list.lines, list.finalBreak, list.textBytes, capacity), list.reading.notes()};
}

QString keywordText(std::string_view fileBytes, const MemoCapacity& capacity)
{
    return keywordMemoList(fileBytes, capacity).text;
}

MemoList readKeywordFile(const QString& path, const MemoCapacity& capacity)
{
    const std::string bytes = readListBytes(path, capacity.bytes);
    try {
        return keywordMemoList(bytes, capacity);
    } catch (const EngineError& e) {
        throw cannotRead(path, e.what());
    }
}

QString linesText(const PaddedLines& lines, const MemoCapacity& capacity)
{
    std::size_t bytes = 0;
    for (std::int32_t i = 0; i < lines.count(); ++i)
        bytes += lines.line(i).size() + (i > 0 ? 1u : 0u);
    return memoText(lines, false, bytes, capacity);
}

std::string readFileBytes(const QString& path)
{
    return readChunks(path, [](std::string_view, std::size_t) { return false; });
}

KeywordFileError cannotRead(const QString& path, std::string_view why)
{
    return KeywordFileError("Cannot read file " + absolute(path).toStdString() + ": " + std::string(why));
}

} // namespace quorlen
