#pragma once

#include <QString>

#include <cstddef>
#include <stdexcept>
#include <string_view>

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

// The memo text of a keyword file's bytes: up to the first NUL, with CR LF,
// lone CR and lone LF each one line break ('\n'), bytes mapped by
// textFromBytes. Throws KeywordFileError "Text exceeds memo capacity" when
// the text is larger than capacity.
QString keywordText(std::string_view fileBytes, const MemoCapacity& capacity = {});

// keywordText of the whole file at path. Throws KeywordFileError
// "Cannot open file <path>" when the file cannot be read.
QString readKeywordFile(const QString& path, const MemoCapacity& capacity = {});

} // namespace quorlen
