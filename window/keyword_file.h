#pragma once

#include "engine/core/padded_lines.h"

#include <QString>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// A keyword file that cannot become memo text; the message is what the user
// reads in the error box.
class KeywordFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How much text one memo takes. A QPlainTextEdit costs about 200 bytes per
// line besides the text and keeps the replaced text for undo; 1,000,000
// keyword lines load in about 3.5 s and take about 230 MB, 2,000,000 twice
// that. It lays out a visible line whole (no wrapping), so a line of a
// megabyte would take seconds per keystroke. Beyond these a load is refused.
struct MemoCapacity {
    std::size_t bytes = std::size_t{64} << 20;
    std::size_t lines = 2'000'000;
    std::size_t lineBytes = std::size_t{64} << 10;
};

// A list ready for a memo, and what the user should be told about how it
// was read, one note each, without the file's name ("read as UTF-16").
struct MemoList {
    QString text;
    std::vector<std::string> notes;
};

// The memo text of a keyword file's bytes, read as the engine reads every
// list (a UTF-8 mark dropped, UTF-16 decoded, the text ending at a NUL),
// with CR LF, lone CR and lone LF each one line break ('\n') and bytes
// mapped by textFromBytes. Throws KeywordFileError "Text exceeds memo
// capacity" when the text is larger than capacity, and the engine's error
// (without the file's name) for UTF-16 it refuses.
MemoList keywordMemoList(std::string_view fileBytes, const MemoCapacity& capacity = {});

// keywordMemoList's text alone.
QString keywordText(std::string_view fileBytes, const MemoCapacity& capacity = {});

// keywordMemoList of the file at path. Throws KeywordFileError "Cannot open
// file <path>" when the file cannot be read, and "Cannot read file <path>:
// <why>" for UTF-16 the engine refuses.
MemoList readKeywordFile(const QString& path, const MemoCapacity& capacity = {});

// The memo text of lines, '\n' between them (none after the last); throws
// as keywordMemoList does when they are larger than capacity.
QString linesText(const PaddedLines& lines, const MemoCapacity& capacity = {});

// The whole file's bytes; throws KeywordFileError as readKeywordFile does.
std::string readFileBytes(const QString& path);

// The error to show for a file whose bytes the engine refused (why is the
// engine's message, without the file's name).
KeywordFileError cannotRead(const QString& path, std::string_view why);

} // namespace quorlen
