#pragma once

#include "tables/read_stop.h"

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace quorlen {

class ZipEntry;

// An element's attributes as expat hands them: name, value, name, value, …,
// then null.
class XmlAttributes {
public:
    explicit XmlAttributes(const char** pairs) : pairs_(pairs) {}

    // The value of the attribute whose local name (the part after any
    // namespace) is given; empty when it is absent.
    std::string_view operator[](std::string_view localName) const;

private:
    const char** pairs_;
};

// Whether a handler reads an element's content or the reader passes over it
// (its start and end included) without a word.
enum class XmlContent { Read, Skip };

// What a streaming read of an XML part reports. Names are local names of
// elements in the part's own namespaces (or in none): writers choose their
// own prefixes ("x:c" and "c" are one element), while an element of any
// other namespace (an extension, a drawing) is passed over with everything
// inside it. Text may come in several pieces.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual XmlContent start(std::string_view name, const XmlAttributes& attributes) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(std::string_view piece) = 0;
    // Once true, the read stops early: the handler has what it needs.
    virtual bool done() const { return false; }
    // How many bytes of the part have been read, before each chunk's
    // callbacks: what a limit proportional to the part's size measures.
    virtual void read(std::size_t /*bytes*/) {}
};

// The namespaces a part's own elements are in.
using XmlNamespaces = std::span<const std::string_view>;
inline constexpr std::string_view kSpreadsheetNamespaces[] = {
    "http://schemas.openxmlformats.org/spreadsheetml/2006/main", "http://purl.oclc.org/ooxml/spreadsheetml/main"};
inline constexpr std::string_view kRelationshipNamespaces[] = {
    "http://schemas.openxmlformats.org/package/2006/relationships"};
inline constexpr std::string_view kOpenDocumentNamespaces[] = {
    "urn:oasis:names:tc:opendocument:xmlns:office:1.0", "urn:oasis:names:tc:opendocument:xmlns:table:1.0",
    "urn:oasis:names:tc:opendocument:xmlns:text:1.0"};

// No spreadsheet writes one piece of markup (a tag with its attributes, a
// comment) this long; a longer one is refused before expat, which parses an
// unfinished piece again for every chunk, spends the square of its length.
inline constexpr std::size_t kMaxMarkup = std::size_t{1} << 20;

// Reads a zip member as XML through expat, in chunks, into the handler,
// asking stop between chunks. The encoding is the one the part declares
// (UTF-8, UTF-16, ISO-8859-1 or US-ASCII). Malformed XML, an entity that is
// not defined and markup longer than kMaxMarkup throw TableError with the
// file, member and line; an exception from the handler passes through.
void readXml(ZipEntry& entry, std::string_view what, XmlNamespaces namespaces, XmlHandler& handler,
             const ReadStop& stop);

} // namespace quorlen
