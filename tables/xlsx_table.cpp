#include "tables/xlsx_table.h"

#include "tables/cell_number.h"
#include "tables/sheet_choice.h"
#include "tables/table_error.h"
#include "tables/xlsx_parts.h"
#include "tables/xlsx_strings.h"
#include "tables/xml_reader.h"

#include <charconv>

namespace quorlen {
namespace {

constexpr long kColumns = 16384; // A to XFD

class SheetHandler : public XmlHandler {
public:
    SheetHandler(TableBuilder& builder, const SharedStrings& strings, std::string what)
        : builder_(builder), strings_(strings), what_(std::move(what))
    {
    }

    void start(std::string_view name, const XmlAttributes& attributes) override
    {
        if (name == "c") {
            startCell(attributes);
        } else if (inCell_) {
            if (name == "v")
                collect_ = true;
            else if (name == "rPh")
                ++phonetic_;
            else if (name == "t")
                collect_ = phonetic_ == 0;
        }
    }

    void end(std::string_view name) override
    {
        if (name == "c") {
            inCell_ = collect_ = false;
            builder_.addCell(cellText());
        } else if (name == "v" || name == "t") {
            collect_ = false;
        } else if (name == "rPh") {
            --phonetic_;
        } else if (name == "row") {
            builder_.endRow();
        }
    }

    void text(std::string_view piece) override
    {
        if (collect_)
            value_.append(piece);
    }

private:
    void startCell(const XmlAttributes& attributes)
    {
        inCell_ = true;
        phonetic_ = 0;
        value_.clear();
        type_ = attributes["t"];
        type_ = type_.empty() ? "n" : type_;
        const std::string_view reference = attributes["r"];
        if (reference.empty())
            return;
        const long column = referenceColumn(reference);
        if (column < 0)
            throw TableError(what_ + " is damaged: a cell's reference is " + std::string(reference));
        builder_.moveToColumn(static_cast<std::size_t>(column));
    }

    std::string_view cellText()
    {
        if (type_ == "n") {
            number_ = numberText(value_);
            return number_;
        }
        if (type_ == "s")
            return sharedString();
        if (type_ == "b" && (value_ == "0" || value_ == "1"))
            return value_ == "1" ? "TRUE" : "FALSE";
        if (type_ == "inlineStr" || type_ == "str")
            return decodeXlsxText(value_, scratch_);
        return value_; // error values ("#N/A") and dates as written
    }

    std::string_view sharedString() const
    {
        std::size_t index = 0;
        const auto [end, error] = std::from_chars(value_.data(), value_.data() + value_.size(), index);
        if (error != std::errc() || end != value_.data() + value_.size() || index >= strings_.size())
            throw TableError(what_ + " is damaged: a cell refers to shared string " + value_ + " of "
                             + std::to_string(strings_.size()));
        return strings_[index];
    }

    TableBuilder& builder_;
    const SharedStrings& strings_;
    std::string what_;
    std::string type_;
    std::string value_;
    std::string number_;
    std::string scratch_;
    int phonetic_ = 0;
    bool inCell_ = false;
    bool collect_ = false;
};

std::vector<std::string> namesOf(const XlsxParts& parts)
{
    std::vector<std::string> names;
    for (const XlsxSheet& sheet : parts.sheets)
        names.push_back(sheet.name);
    return names;
}

} // namespace

long referenceColumn(std::string_view reference)
{
    long column = 0;
    std::size_t i = 0;
    for (; i < reference.size() && reference[i] >= 'A' && reference[i] <= 'Z'; ++i) {
        column = column * 26 + (reference[i] - 'A' + 1);
        if (column > kColumns)
            return -1;
    }
    return i == 0 ? -1 : column - 1;
}

std::vector<std::string> xlsxSheetNames(ZipArchive& archive)
{
    return namesOf(readXlsxParts(archive));
}

Table readXlsx(ZipArchive& archive, std::string_view sheet)
{
    const XlsxParts parts = readXlsxParts(archive);
    std::size_t chosen = parts.sheets.size();
    if (sheet.empty()) {
        for (std::size_t i = 0; i < parts.sheets.size() && chosen == parts.sheets.size(); ++i)
            if (parts.sheets[i].isWorksheet)
                chosen = i;
        if (chosen == parts.sheets.size())
            throw TableError("Cannot read file " + archive.name() + ": it has no worksheet");
    } else {
        chosen = chooseSheet(namesOf(parts), sheet, archive.name());
    }
    const XlsxSheet& picked = parts.sheets[chosen];
    if (picked.part.empty())
        throw TableError("Cannot read file " + archive.name() + ": sheet " + picked.name + " has no part");

    const SharedStrings strings = parts.sharedStrings.empty() ? SharedStrings()
                                                              : readSharedStrings(archive, parts.sharedStrings);
    ZipEntry entry = archive.entry(picked.part);
    const std::string what = "Cannot read file " + archive.name() + ": " + picked.part;
    TableBuilder builder(archive.name());
    SheetHandler handler(builder, strings, what);
    readXml(entry, what, handler);
    return std::move(builder).finish();
}

} // namespace quorlen
