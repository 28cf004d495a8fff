#include "tables/table_text.h"

#include "engine/core/engine_error.h"
#include "engine/lists/list_text.h"
#include "tables/table_error.h"

namespace quorlen {

std::string tableText(std::string bytes, const std::string& name, std::vector<std::string>& notes)
{
    try {
        const ListText text(bytes);
        if (text.reading().nulLine)
            throw TableError("Cannot read file " + name + ": line " + std::to_string(*text.reading().nulLine)
                             + " holds a NUL character, which no text table holds");
        notes = text.reading().notes();
        const ListEncoding encoding = text.reading().encoding;
        if (encoding == ListEncoding::Utf16Le || encoding == ListEncoding::Utf16Be)
            return std::string(text.bytes());
        const auto start = static_cast<std::size_t>(text.bytes().data() - bytes.data());
        bytes.resize(start + text.bytes().size());
        bytes.erase(0, start);
        return bytes;
    } catch (const EngineError& e) {
        throw TableError("Cannot read file " + name + ": " + e.what());
    }
}

} // namespace quorlen
