#include "tables/xml_reader.h"

#include "tables/table_error.h"
#include "tables/zip_archive.h"

#include <expat.h>

#include <exception>
#include <memory>

namespace quorlen {
namespace {

struct FreeParser {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<XML_ParserStruct, FreeParser>;

// Carries the handler through expat's C callbacks. An exception may not
// unwind through expat, so the first one is kept, the parse stopped, and it
// is thrown again once expat has returned.
struct Context {
    XML_Parser parser;
    XmlHandler& handler;
    std::exception_ptr failure;

    template <typename Call>
    void guard(Call&& call)
    {
        if (failure)
            return;
        try {
            call();
            if (handler.done())
                XML_StopParser(parser, XML_FALSE);
        } catch (...) {
            failure = std::current_exception();
            XML_StopParser(parser, XML_FALSE);
        }
    }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto& context = *static_cast<Context*>(data);
    context.guard([&] { context.handler.start(localName(name), XmlAttributes(attributes)); });
}

void XMLCALL onEnd(void* data, const XML_Char* name)
{
    auto& context = *static_cast<Context*>(data);
    context.guard([&] { context.handler.end(localName(name)); });
}

void XMLCALL onText(void* data, const XML_Char* text, int length)
{
    auto& context = *static_cast<Context*>(data);
    context.guard([&] { context.handler.text(std::string_view(text, static_cast<std::size_t>(length))); });
}

constexpr int kChunk = 1 << 18;

} // namespace

std::string_view localName(std::string_view name)
{
    const std::size_t colon = name.rfind(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

std::string_view XmlAttributes::operator[](std::string_view wanted) const
{
    for (const char** pair = pairs_; *pair != nullptr; pair += 2)
        if (localName(pair[0]) == wanted)
            return pair[1];
    return {};
}

void readXml(ZipEntry& entry, std::string_view what, XmlHandler& handler)
{
    const Parser parser(XML_ParserCreate("UTF-8"));
    if (!parser)
        throw std::bad_alloc();
    Context context{parser.get(), handler, nullptr};
    XML_SetUserData(parser.get(), &context);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);

    for (bool last = false; !last;) {
        void* buffer = XML_GetBuffer(parser.get(), kChunk);
        if (buffer == nullptr)
            throw std::bad_alloc();
        const std::size_t n = entry.read(std::span<char>(static_cast<char*>(buffer), kChunk));
        last = n == 0;
        const XML_Status status = XML_ParseBuffer(parser.get(), static_cast<int>(n), last ? XML_TRUE : XML_FALSE);
        if (context.failure)
            std::rethrow_exception(context.failure);
        if (status == XML_STATUS_SUSPENDED || (status == XML_STATUS_ERROR && handler.done()))
            return;
        if (status == XML_STATUS_ERROR)
            throw TableError(std::string(what) + " is damaged: " + XML_ErrorString(XML_GetErrorCode(parser.get()))
                             + " on line " + std::to_string(XML_GetCurrentLineNumber(parser.get())));
    }
}

} // namespace quorlen
