#include "tables/xml_reader.h"

#include "tables/table_error.h"
#include "tables/zip_archive.h"

#include <expat.h>

#include <algorithm>
#include <exception>
#include <memory>

namespace quorlen {
namespace {

struct FreeParser {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
using Parser = std::unique_ptr<XML_ParserStruct, FreeParser>;

// Between a namespace and the local name in the names expat reports.
constexpr char kSeparator = '\x01';

struct Name {
    std::string_view space;
    std::string_view local;
};

Name split(std::string_view name)
{
    const std::size_t at = name.rfind(kSeparator);
    if (at == std::string_view::npos)
        return {{}, name};
    return {name.substr(0, at), name.substr(at + 1)};
}

// Carries the handler through expat's C callbacks. An exception may not
// unwind through expat, so the first one is kept, the parse stopped, and it
// is thrown again once expat has returned.
struct Context {
    XML_Parser parser;
    XmlHandler& handler;
    XmlNamespaces namespaces;
    std::string_view what;
    std::exception_ptr failure;
    std::size_t skipping = 0; // depth inside an element passed over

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

    bool own(std::string_view space) const
    {
        return space.empty() || std::find(namespaces.begin(), namespaces.end(), space) != namespaces.end();
    }
};

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes)
{
    auto& context = *static_cast<Context*>(data);
    if (context.skipping > 0) {
        ++context.skipping;
        return;
    }
    const Name parts = split(name);
    if (!context.own(parts.space)) {
        context.skipping = 1;
        return;
    }
    context.guard([&] {
        if (context.handler.start(parts.local, XmlAttributes(attributes)) == XmlContent::Skip)
            context.skipping = 1;
    });
}

void XMLCALL onEnd(void* data, const XML_Char* name)
{
    auto& context = *static_cast<Context*>(data);
    if (context.skipping > 0) {
        --context.skipping;
        return;
    }
    context.guard([&] { context.handler.end(split(name).local); });
}

void XMLCALL onText(void* data, const XML_Char* text, int length)
{
    auto& context = *static_cast<Context*>(data);
    if (context.skipping > 0)
        return;
    context.guard([&] { context.handler.text(std::string_view(text, static_cast<std::size_t>(length))); });
}

// Only a part with a document type declaration reaches here: expat reports
// an entity it cannot expand instead of failing, and its text would be
// lost without a word.
void XMLCALL onSkippedEntity(void* data, const XML_Char* name, int /*parameter*/)
{
    auto& context = *static_cast<Context*>(data);
    if (context.failure)
        return;
    context.failure = std::make_exception_ptr(TableError(
        std::string(context.what) + " is damaged: it uses an entity that is not defined (&" + name + ";) on line "
        + std::to_string(XML_GetCurrentLineNumber(context.parser))));
    XML_StopParser(context.parser, XML_FALSE);
}

constexpr int kChunk = 1 << 18;

} // namespace

std::string_view XmlAttributes::operator[](std::string_view wanted) const
{
    for (const char** pair = pairs_; *pair != nullptr; pair += 2)
        if (split(pair[0]).local == wanted)
            return pair[1];
    return {};
}

void readXml(ZipEntry& entry, std::string_view what, XmlNamespaces namespaces, XmlHandler& handler,
             const ReadStop& stop)
{
    const Parser parser(XML_ParserCreateNS(nullptr, kSeparator));
    if (!parser)
        throw std::bad_alloc();
    Context context{parser.get(), handler, namespaces, what, nullptr};
    XML_SetUserData(parser.get(), &context);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onText);
    XML_SetSkippedEntityHandler(parser.get(), onSkippedEntity);

    std::size_t fed = 0;
    for (bool last = false; !last;) {
        stop.check();
        void* buffer = XML_GetBuffer(parser.get(), kChunk);
        if (buffer == nullptr)
            throw std::bad_alloc();
        const std::size_t n = entry.read(std::span<char>(static_cast<char*>(buffer), kChunk));
        last = n == 0;
        fed += n;
        handler.read(fed);
        const XML_Status status = XML_ParseBuffer(parser.get(), static_cast<int>(n), last ? XML_TRUE : XML_FALSE);
        if (context.failure)
            std::rethrow_exception(context.failure);
        if (status == XML_STATUS_SUSPENDED || (status == XML_STATUS_ERROR && handler.done()))
            return;
        if (status == XML_STATUS_ERROR && XML_GetErrorCode(parser.get()) == XML_ERROR_UNKNOWN_ENCODING)
            throw TableError(std::string(what) + " is in an encoding that is not read (UTF-8, UTF-16, ISO-8859-1 "
                                                 "and US-ASCII are); save the workbook again");
        if (status == XML_STATUS_ERROR)
            throw TableError(std::string(what) + " is damaged: " + XML_ErrorString(XML_GetErrorCode(parser.get()))
                             + " on line " + std::to_string(XML_GetCurrentLineNumber(parser.get())));
        // Where the unfinished piece of markup starts: everything before it
        // has been parsed.
        const XML_Index parsed = XML_GetCurrentByteIndex(parser.get());
        if (parsed >= 0 && fed - static_cast<std::size_t>(parsed) > kMaxMarkup)
            throw TableError(std::string(what) + " is damaged: a piece of markup on line "
                             + std::to_string(XML_GetCurrentLineNumber(parser.get()))
                             + " runs past 1 MiB (a tag, comment or declaration no spreadsheet writes)");
    }
}

} // namespace quorlen
