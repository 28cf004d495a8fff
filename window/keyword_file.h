#pragma once

#include <QString>

#include <cstddef>
#include <stdexcept>

namespace quorlen {

// A keyword file that cannot become memo text; the message is what the user
// reads in the error box.
class KeywordFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How much text one memo takes. A QPlainTextEdit costs about 170 bytes per
// line besides the text, keeps the replaced text for undo, and lays a line
// out whole (no wrapping), so very many lines or one very long line would
// stall the window; beyond these a load is refused.
struct MemoCapacity {
    std::size_t bytes = std::size_t{64} << 20;
    std::size_t lines = 2'000'000;
    std::size_t lineBytes = std::size_t{1} << 20;
};

// The memo text of a keyword file: the whole file as bytes, up to its first
// NUL, with CR LF, lone CR and lone LF each one line break ('\n'), bytes
// mapped by textFromBytes. Throws KeywordFileError "Cannot open file <path>"
// when the file cannot be read, and "Text exceeds memo capacity" when the
// text is larger than capacity.
QString readKeywordFile(const QString& path, const MemoCapacity& capacity = {});

} // namespace quorlen
