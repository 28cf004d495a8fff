#include "tables/ods_table.h"

#include "tables/cell_number.h"
#include "tables/cell_text.h"
#include "tables/sheet_choice.h"
#include "tables/table_error.h"
#include "tables/xml_reader.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <stdexcept>

namespace quorlen {
namespace {

constexpr std::size_t kColumns = 16384;
constexpr std::size_t kMaxSheets = 65536;
// What repeat counts may add to a sheet beyond the cells and text written
// out: far more than the runs of equal cells and rows a spreadsheet program
// folds into one, while a few bytes of repeat counts can no longer ask for
// gigabytes.
constexpr std::size_t kMaxRepeatedCells = std::size_t{1} << 24;
constexpr std::size_t kMaxRepeatedText = std::size_t{1} << 27;

std::size_t countOf(std::string_view text)
{
    std::size_t n = 1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error == std::errc::result_out_of_range)
        return std::numeric_limits<std::size_t>::max();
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

// Reads the sheets of content.xml: their names, and the cells of the one
// wanted. Only what the sheet shows is a value: a cell's paragraphs, not its
// comment, footnotes, tracked deletions, phonetic text, shapes or a table
// nested in it; a cell covered by a merged one shows nothing.
class ContentHandler : public XmlHandler {
public:
    ContentHandler(TableBuilder* builder, std::string_view wanted, std::string what)
        : builder_(builder), wanted_(wanted), what_(std::move(what))
    {
    }

    std::vector<std::string> names;
    bool found = false;

    XmlContent start(std::string_view name, const XmlAttributes& attributes) override
    {
        if (name == "table") {
            if (inTable_)
                return XmlContent::Skip; // nested in a cell: not the sheet's rows
            if (names.size() >= kMaxSheets)
                throw TableError(what_ + " is damaged: more than 65536 sheets");
            names.emplace_back(attributes["name"]);
            const bool wanted =
                !found && builder_ != nullptr && (wanted_.empty() || equalIgnoringCase(names.back(), wanted_));
            if (!wanted)
                return XmlContent::Skip;
            found = inTable_ = true;
            return XmlContent::Read;
        }
        if (!inTable_)
            return XmlContent::Read;
        if (name == "table-row") {
            rowRepeat_ = countOf(attributes["number-rows-repeated"]);
            rowCells_ = 0;
        } else if (name == "table-cell") {
            startCell(attributes);
        } else if (name == "covered-table-cell") {
            builder_->addEmptyCells(columnsLeft(countOf(attributes["number-columns-repeated"])));
            return XmlContent::Skip; // hidden under the merged cell
        } else if (inCell_) {
            return startInCell(name, attributes);
        }
        return XmlContent::Read;
    }

    void end(std::string_view name) override
    {
        if (!inTable_)
            return;
        if (name == "table") {
            inTable_ = false;
            done_ = true;
        } else if (name == "table-row") {
            builder_->endRow();
            repeatRow();
        } else if (name == "table-cell") {
            endCell();
        } else if (inCell_ && (name == "p" || name == "h")) {
            --paragraphDepth_;
        }
    }

    void text(std::string_view piece) override
    {
        if (paragraphDepth_ > 0)
            appendCellText(text_, piece, what_);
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

    XmlContent startInCell(std::string_view name, const XmlAttributes& attributes)
    {
        if (name == "annotation" || name == "note" || name == "tracked-changes" || name == "ruby-text")
            return XmlContent::Skip;
        if (name == "p" || name == "h") {
            if (paragraphs_++ > 0)
                appendCellText(text_, 1, '\n', what_);
            ++paragraphDepth_;
        } else if (paragraphDepth_ > 0) {
            if (name == "s")
                appendCellText(text_, countOf(attributes["c"]), ' ', what_);
            else if (name == "tab")
                appendCellText(text_, 1, '\t', what_);
            else if (name == "line-break")
                appendCellText(text_, 1, '\n', what_);
        }
        return XmlContent::Read;
    }

    // The columns of count that the sheet has room for: empty cells past
    // the last column are no loss.
    std::size_t columnsLeft(std::size_t count) const
    {
        return std::min(count, kColumns - std::min(builder_->column(), kColumns));
    }

    void endCell()
    {
        inCell_ = false;
        const std::string_view shown = paragraphs_ > 0 ? std::string_view(text_) : std::string_view(value_);
        if (shown.empty()) {
            builder_->addEmptyCells(columnsLeft(cellRepeat_));
            return;
        }
        if (columnsLeft(cellRepeat_) < cellRepeat_)
            throw std::length_error("more than 16384 columns");
        spendOnRepeats(cellRepeat_ - 1, shown.size() * (cellRepeat_ - 1));
        for (std::size_t i = 0; i < cellRepeat_; ++i)
            builder_->addCell(shown);
        rowCells_ = builder_->column();
    }

    void repeatRow()
    {
        const std::size_t copies = rowRepeat_ - 1;
        if (copies == 0 || rowCells_ == 0)
            return;
        // The copies share the row's text.
        spendOnRepeats(copies > kMaxRepeatedCells / rowCells_ ? kMaxRepeatedCells + 1 : copies * rowCells_, 0);
        builder_->repeatLastRow(copies);
    }

    void spendOnRepeats(std::size_t cells, std::size_t text)
    {
        if (cells > kMaxRepeatedCells - repeatedCells_ || text > kMaxRepeatedText - repeatedText_)
            throw TableError(what_ + " is damaged: its repeated rows and cells stand for more than "
                             + std::to_string(kMaxRepeatedCells) + " cells or 128 MiB of text");
        repeatedCells_ += cells;
        repeatedText_ += text;
    }

    TableBuilder* builder_; // null: only the names are wanted
    std::string_view wanted_;
    std::string what_;
    std::string text_;
    std::string value_;
    std::size_t rowRepeat_ = 1;
    std::size_t cellRepeat_ = 1;
    std::size_t rowCells_ = 0; // through the row's last non-empty cell
    std::size_t repeatedCells_ = 0;
    std::size_t repeatedText_ = 0;
    int paragraphs_ = 0;
    int paragraphDepth_ = 0;
    bool inTable_ = false;
    bool inCell_ = false;
    bool done_ = false;
};

const std::string kContent = "content.xml";

std::string contentWhat(const ZipArchive& archive)
{
    return "Cannot read file " + archive.name() + ": " + kContent;
}

} // namespace

Table readOds(ZipArchive& archive, std::string_view sheet, const ReadStop& stop)
{
    TableBuilder builder(archive.name());
    ContentHandler handler(&builder, sheet, contentWhat(archive));
    ZipEntry entry = archive.entry(kContent);
    readXml(entry, contentWhat(archive), kOpenDocumentNamespaces, handler, stop);
    if (!handler.found) {
        if (sheet.empty())
            throw TableError("Cannot read file " + archive.name() + ": it has no sheet");
        chooseSheet(handler.names, sheet, archive.name()); // names the sheets it has
    }
    return std::move(builder).finish();
}

std::vector<std::string> odsSheetNames(ZipArchive& archive, const ReadStop& stop)
{
    ContentHandler handler(nullptr, {}, contentWhat(archive));
    ZipEntry entry = archive.entry(kContent);
    readXml(entry, contentWhat(archive), kOpenDocumentNamespaces, handler, stop);
    return std::move(handler.names);
}

} // namespace quorlen
