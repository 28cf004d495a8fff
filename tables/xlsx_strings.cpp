#include "tables/xlsx_strings.h"

#include "tables/cell_text.h"
#include "tables/xml_reader.h"

#include <charconv>

namespace quorlen {
namespace {

// The code unit of "_xHHHH_" at the start of text, or -1.
long escapeAt(std::string_view text)
{
    if (text.size() < 7 || text[0] != '_' || text[1] != 'x' || text[6] != '_')
        return -1;
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data() + 2, text.data() + 6, value, 16);
    return error == std::errc() && end == text.data() + 6 ? static_cast<long>(value) : -1;
}

void appendUtf8(std::string& out, unsigned long c)
{
    const auto byte = [&](unsigned long b) { out += static_cast<char>(static_cast<unsigned char>(b)); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

bool isHigh(long unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool isLow(long unit) { return unit >= 0xDC00 && unit < 0xE000; }

class SharedStringsHandler : public XmlHandler {
public:
    explicit SharedStringsHandler(std::string_view what) : what_(what) {}

    SharedStrings strings;

    XmlContent start(std::string_view name, const XmlAttributes&) override
    {
        if (name == "si") {
            item_.clear();
        } else if (name == "rPh") {
            return XmlContent::Skip; // a phonetic guide is not shown
        } else if (name == "t") {
            collect_ = true;
        }
        return XmlContent::Read;
    }
    void end(std::string_view name) override
    {
        if (name == "si" && !strings.add(decodeXlsxText(item_, scratch_)))
            throw TableError(std::string(what_) + " is damaged: more than "
                             + std::to_string(SharedStrings::kMaxCount) + " shared strings or 1 GiB of them");
        if (name == "t")
            collect_ = false;
    }
    void text(std::string_view piece) override
    {
        if (collect_)
            appendCellText(item_, piece, what_);
    }

private:
    std::string_view what_;
    std::string item_;
    std::string scratch_;
    bool collect_ = false;
};

} // namespace

std::string_view decodeXlsxText(std::string_view text, std::string& scratch)
{
    std::size_t at = text.find("_x");
    if (at == std::string_view::npos)
        return text;
    scratch.assign(text.substr(0, at));
    while (at < text.size()) {
        const long unit = escapeAt(text.substr(at));
        if (unit < 0 || isLow(unit)) {
            scratch += text[at++];
            continue;
        }
        if (isHigh(unit)) {
            const long low = escapeAt(text.substr(at + 7));
            if (!isLow(low)) {
                scratch += text[at++];
                continue;
            }
            appendUtf8(scratch, 0x10000 + ((static_cast<unsigned long>(unit) - 0xD800) << 10)
                                    + (static_cast<unsigned long>(low) - 0xDC00));
            at += 14;
            continue;
        }
        appendUtf8(scratch, static_cast<unsigned long>(unit));
        at += 7;
    }
    return scratch;
}

SharedStrings readSharedStrings(ZipArchive& archive, const std::string& part, const ReadStop& stop)
{
    std::optional<ZipEntry> entry = archive.find(part);
    if (!entry)
        return {};
    const std::string what = "Cannot read file " + archive.name() + ": " + part;
    SharedStringsHandler handler(what);
    readXml(*entry, what, kSpreadsheetNamespaces, handler, stop);
    return std::move(handler.strings);
}

} // namespace quorlen
