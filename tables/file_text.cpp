#include "tables/file_text.h"

#include "engine/core/engine_error.h"
#include "engine/core/utf8_validity.h"
#include "engine/lists/list_text.h"
#include "tables/legacy_encoding.h"

#include <string>
#include <string_view>
#include <utility>

namespace quorlen {

namespace {

// The text of bytes as ListText reads them, in place of the bytes unless
// it decoded them: a CSV can be large.
FileText asListText(std::string bytes)
{
    const ListText text(bytes);
    // Where a keyword list ends at a NUL, a table is refused: no text table
    // holds one, and a cut keyword would be written.
    if (text.reading().nulLine)
        throw EngineError("line " + std::to_string(*text.reading().nulLine)
                          + " holds a NUL character, which no text table holds");
    FileText read{{}, text.reading().notes()};
    const ListEncoding encoding = text.reading().encoding;
    if (encoding == ListEncoding::Utf16Le || encoding == ListEncoding::Utf16Be) {
        read.text = std::string(text.bytes());
        return read;
    }
    const auto start = static_cast<std::size_t>(text.bytes().data() - bytes.data());
    const std::size_t size = text.bytes().size();
    bytes.resize(start + size);
    bytes.erase(0, start);
    read.text = std::move(bytes);
    return read;
}

std::string keptNote(std::string_view text, std::size_t at)
{
    const std::size_t lineStart = at == 0 ? 0 : text.find_last_of("\r\n", at - 1) + 1; // npos + 1 is 0
    return "line " + std::to_string(lineAfter(text.substr(0, at))) + " holds byte " + hexByte(text[at]) + " at byte "
         + std::to_string(at - lineStart + 1)
         + ", which is not UTF-8, and no encoding was recognised: its bytes are kept as they are";
}

} // namespace

FileText tableText(std::string bytes, const std::optional<std::string>& stated, const ReadStop& stop)
{
    if (stated)
        return asListText(decodeText(bytes, *stated, stop));
    FileText read = asListText(std::move(bytes));
    const auto bad = firstInvalidUtf8(read.text);
    if (!bad)
        return read;
    if (auto detected = decodeDetected(read.text, stop)) {
        read.text = std::move(detected->text);
        read.notes.push_back("read as " + detected->encoding);
    } else {
        read.notes.push_back(keptNote(read.text, *bad));
    }
    return read;
}

std::string listBytes(std::string bytes, const std::optional<std::string>& stated, const ReadStop& stop)
{
    return stated ? decodeText(bytes, *stated, stop) : std::move(bytes);
}

} // namespace quorlen
