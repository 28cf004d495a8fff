#include "tables/ods_table.h"

#include "tables/cell_number.h"
#include "tables/sheet_choice.h"
#include "tables/table_error.h"
#include "tables/xml_reader.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace quorlen {
namespace {

constexpr std::size_t kColumns = 16384;
// A cell holds at most 32767 characters in the spreadsheet programs; more
// spaces than that from one text:s would be a damaged file's.
constexpr std::size_t kMaxSpaces = 32767;

std::size_t countOf(std::string_view text)
{
    std::size_t n = 1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    return error == std::errc() && end == text.data() + text.size() && n > 0 ? n : 1;
}

// What a cell shows when it holds no paragraph: its typed value.
std::string valueText(const XmlAttributes& attributes)
{
    const std::string_view type = attributes["value-type"];
    if (type == "float" || type == "percentage" || type == "currency")
        return numberText(attributes["value"]);
    if (type == "boolean")
        return attributes["boolean-value"] == "true" ? "TRUE" : "FALSE";
    if (type == "date")
        return std::string(attributes["date-value"]);
    if (type == "time")
        return std::string(attributes["time-value"]);
    return std::string(attributes["string-value"]);
}

class ContentHandler : public XmlHandler {
public:
    ContentHandler(TableBuilder* builder, std::string_view wanted) : builder_(builder), wanted_(wanted) {}

    std::vector<std::string> names;
    bool found = false;

    void start(std::string_view name, const XmlAttributes& attributes) override
    {
        if (name == "table" && !reading_) {
            names.emplace_back(attributes["name"]);
            reading_ = builder_ != nullptr && (wanted_.empty() || equalIgnoringCase(names.back(), wanted_));
            found = found || reading_;
            return;
        }
        if (!reading_)
            return;
        if (name == "table-row") {
            rowRepeat_ = countOf(attributes["number-rows-repeated"]);
        } else if (name == "table-cell" || name == "covered-table-cell") {
            startCell(attributes);
        } else if (inCell_) {
            startInCell(name, attributes);
        }
    }

    void end(std::string_view name) override
    {
        if (!reading_)
            return;
        if (name == "table") {
            done_ = true;
        } else if (name == "table-row") {
            builder_->endRow();
            builder_->repeatLastRow(rowRepeat_ - 1);
        } else if (name == "table-cell" || name == "covered-table-cell") {
            endCell();
        } else if (inCell_ && name == "annotation") {
            --skip_;
        } else if (inCell_ && skip_ == 0 && (name == "p" || name == "h")) {
            --paragraphDepth_;
        }
    }

    void text(std::string_view piece) override
    {
        if (paragraphDepth_ > 0 && skip_ == 0)
            text_.append(piece);
    }

    bool done() const override { return done_; }

private:
    void startCell(const XmlAttributes& attributes)
    {
        inCell_ = true;
        cellRepeat_ = countOf(attributes["number-columns-repeated"]);
        text_.clear();
        paragraphs_ = 0;
        value_ = attributes["value-type"].empty() ? std::string() : valueText(attributes);
    }

    void startInCell(std::string_view name, const XmlAttributes& attributes)
    {
        if (name == "annotation") {
            ++skip_;
            return;
        }
        if (skip_ > 0)
            return;
        if (name == "p" || name == "h") {
            if (paragraphs_++ > 0)
                text_ += '\n';
            ++paragraphDepth_;
        } else if (paragraphDepth_ > 0) {
            if (name == "s")
                text_.append(std::min<std::size_t>(countOf(attributes["c"]), kMaxSpaces), ' ');
            else if (name == "tab")
                text_ += '\t';
            else if (name == "line-break")
                text_ += '\n';
        }
    }

    void endCell()
    {
        inCell_ = false;
        const std::string_view shown = paragraphs_ > 0 ? std::string_view(text_) : std::string_view(value_);
        if (shown.empty()) {
            builder_->addEmptyCells(cellRepeat_);
            return;
        }
        if (builder_->column() + cellRepeat_ > kColumns)
            throw std::length_error("more than 16384 columns");
        for (std::size_t i = 0; i < cellRepeat_; ++i)
            builder_->addCell(shown);
    }

    TableBuilder* builder_; // null: only the names are wanted
    std::string_view wanted_;
    std::string text_;
    std::string value_;
    std::size_t rowRepeat_ = 1;
    std::size_t cellRepeat_ = 1;
    int paragraphs_ = 0;
    int paragraphDepth_ = 0;
    int skip_ = 0;
    bool reading_ = false;
    bool inCell_ = false;
    bool done_ = false;
};

const std::string kContent = "content.xml";

} // namespace

Table readOds(ZipArchive& archive, std::string_view sheet)
{
    TableBuilder builder(archive.name());
    ContentHandler handler(&builder, sheet);
    ZipEntry entry = archive.entry(kContent);
    readXml(entry, "Cannot read file " + archive.name() + ": " + kContent, handler);
    if (!handler.found) {
        if (sheet.empty())
            throw TableError("Cannot read file " + archive.name() + ": it has no sheet");
        chooseSheet(handler.names, sheet, archive.name()); // names the sheets it has
    }
    return std::move(builder).finish();
}

std::vector<std::string> odsSheetNames(ZipArchive& archive)
{
    ContentHandler handler(nullptr, {});
    ZipEntry entry = archive.entry(kContent);
    readXml(entry, "Cannot read file " + archive.name() + ": " + kContent, handler);
    return std::move(handler.names);
}

} // namespace quorlen
