#pragma once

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
    // prefix) is given; empty when it is absent.
    std::string_view operator[](std::string_view localName) const;

private:
    const char** pairs_;
};

// What a streaming read of an XML part reports. Names are local names: the
// prefix is dropped, since writers choose their own ("x:c" and "c" are one
// element). Text may come in several pieces.
class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void start(std::string_view name, const XmlAttributes& attributes) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(std::string_view piece) = 0;
    // Once true, the read stops early: the handler has what it needs.
    virtual bool done() const { return false; }
};

// Reads a zip member as XML through expat, in chunks, into the handler.
// Malformed XML throws TableError with the file, member and line; an
// exception from the handler passes through.
void readXml(ZipEntry& entry, std::string_view what, XmlHandler& handler);

// The local part of a qualified name.
std::string_view localName(std::string_view name);

} // namespace quorlen
