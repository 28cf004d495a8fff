#include "tables/xlsx_table.h"

#include "tables/cell_number.h"
#include "tables/cell_text.h"
#include "tables/sheet_choice.h"
#include "tables/table_error.h"
#include "tables/xlsx_parts.h"
#include "tables/xlsx_strings.h"
#include "tables/xml_reader.h"

#include <algorithm>
#include <charconv>

namespace quorlen {
namespace {

constexpr long kColumns = 16384;  // A to XFD
constexpr long kRows = 1048576;
// What the cells' references to shared strings may copy out of them: the
// strings each once or twice, labels repeated down the rows (a reference
// takes twenty bytes or more of the sheet), and some room besides; a few
// kilobytes of references to one long string can no longer ask for
// gigabytes.
constexpr std::size_t kCopiedRoom = std::size_t{1} << 26;
constexpr std::size_t kCopiesPerStringByte = 2;
constexpr std::size_t kCopiesPerSheetByte = 8;

// Where a cell reference ("B7") places its cell, 0-based; row -1 when the
// reference has no row digits.
struct CellPlace {
    long column = -1;
    long row = -1;
};

CellPlace placeOf(std::string_view reference)
{
    CellPlace place{referenceColumn(reference), -1};
    const std::size_t digits = reference.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    if (place.column < 0 || digits == std::string_view::npos)
        return place;
    long row = 0;
    const auto [end, error] = std::from_chars(reference.data() + digits, reference.data() + reference.size(), row);
    if (error != std::errc() || end != reference.data() + reference.size() || row < 1 || row > kRows)
        return {-1, -1};
    place.row = row - 1;
    return place;
}

// Reads a worksheet's cells into the builder. A row's cells are gathered
// and placed by their references when the row ends, so cells written in any
// order land in their columns. Outside row elements a cell whose reference
// names another row starts that row, so a sheet written without row
// elements reads too.
class SheetHandler : public XmlHandler {
public:
    SheetHandler(TableBuilder& builder, const SharedStrings& strings, std::string what)
        : builder_(builder), strings_(strings), what_(std::move(what))
    {
    }

    XmlContent start(std::string_view name, const XmlAttributes& attributes) override
    {
        if (name == "extLst")
            return XmlContent::Skip; // extensions hold no cell of the sheet
        if (name == "c") {
            startCell(attributes);
        } else if (name == "row") {
            startRow();
        } else if (inCell_) {
            if (name == "rPh")
                return XmlContent::Skip; // a phonetic guide is not shown
            collect_ = name == "v" || name == "t";
        }
        return XmlContent::Read;
    }

    void end(std::string_view name) override
    {
        if (name == "c" && inCell_) {
            inCell_ = collect_ = false;
            endCell();
        } else if (name == "v" || name == "t") {
            collect_ = false;
        } else if (name == "row" || name == "sheetData") {
            flushRow();
            inRow_ = false;
        }
    }

    void text(std::string_view piece) override
    {
        if (collect_)
            appendCellText(value_, piece, what_);
    }

    void read(std::size_t bytes) override { sheetBytes_ = bytes; }

private:
    // A cell's text: a shared string's, or a stretch of rowText_.
    struct Gathered {
        std::size_t column;
        std::string_view shared;
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    // A row element holds its cells whatever their references say.
    void startRow()
    {
        flushRow();
        inRow_ = true;
    }

    void startCell(const XmlAttributes& attributes)
    {
        inCell_ = true;
        value_.clear();
        type_ = attributes["t"];
        type_ = type_.empty() ? "n" : type_;
        const std::string_view reference = attributes["r"];
        if (reference.empty()) {
            column_ = nextColumn_;
            if (column_ >= kColumns)
                throw TableError(what_ + " is damaged: a row has more than 16384 columns");
            return;
        }
        const CellPlace place = placeOf(reference);
        if (place.column < 0)
            throw TableError(what_ + " is damaged: a cell's reference is " + std::string(reference));
        if (!inRow_ && place.row >= 0 && place.row != row_) {
            flushRow();
            row_ = place.row;
        }
        column_ = place.column;
    }

    void endCell()
    {
        nextColumn_ = column_ + 1;
        Gathered cell{static_cast<std::size_t>(column_), {}};
        if (type_ == "s") {
            cell.shared = sharedString();
            if (cell.shared.empty())
                return;
            copied_ += cell.shared.size();
            const std::size_t room = kCopiedRoom + kCopiesPerStringByte * strings_.textSize()
                                     + kCopiesPerSheetByte * sheetBytes_;
            if (copied_ > room)
                throw TableError(what_ + " is damaged: its cells copy more than " + std::to_string(room >> 20)
                                 + " MiB of text out of the shared strings, more than a sheet of its size uses");
        } else {
            const std::string_view text = cellText();
            if (text.empty())
                return;
            cell.begin = rowText_.size();
            rowText_.append(text);
            cell.end = rowText_.size();
        }
        cells_.push_back(cell);
    }

    void flushRow()
    {
        std::stable_sort(cells_.begin(), cells_.end(),
                         [](const Gathered& a, const Gathered& b) { return a.column < b.column; });
        for (std::size_t i = 0; i < cells_.size(); ++i) {
            const Gathered& cell = cells_[i];
            if (i + 1 < cells_.size() && cells_[i + 1].column == cell.column)
                continue; // a cell written twice: the later one stands
            builder_.moveToColumn(cell.column);
            builder_.addCell(cell.shared.data() != nullptr
                                 ? cell.shared
                                 : std::string_view(rowText_).substr(cell.begin, cell.end - cell.begin));
        }
        builder_.endRow();
        cells_.clear();
        rowText_.clear();
        nextColumn_ = 0;
    }

    std::string_view cellText()
    {
        if (type_ == "n") {
            number_ = numberText(value_);
            return number_;
        }
        if (type_ == "b" && (value_ == "0" || value_ == "1"))
            return value_ == "1" ? "TRUE" : "FALSE";
        if (type_ == "inlineStr" || type_ == "str")
            return decodeXlsxText(value_, scratch_);
        return value_; // error values ("#N/A") and dates as written
    }

    // A shared-string cell without a value is empty, as spreadsheet programs
    // show it.
    std::string_view sharedString() const
    {
        if (value_.empty())
            return {};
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
    std::string rowText_;
    std::vector<Gathered> cells_;
    std::size_t copied_ = 0; // text the cells took from shared strings
    std::size_t sheetBytes_ = 0;
    long row_ = -1; // of cells outside row elements
    long column_ = 0;
    long nextColumn_ = 0;
    bool inRow_ = false;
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

std::vector<std::string> xlsxSheetNames(ZipArchive& archive, const ReadStop& stop)
{
    return namesOf(readXlsxParts(archive, stop));
}

Table readXlsx(ZipArchive& archive, std::string_view sheet, const ReadStop& stop)
{
    const XlsxParts parts = readXlsxParts(archive, stop);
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
                                                              : readSharedStrings(archive, parts.sharedStrings, stop);
    ZipEntry entry = archive.entry(picked.part);
    const std::string what = "Cannot read file " + archive.name() + ": " + picked.part;
    TableBuilder builder(archive.name());
    SheetHandler handler(builder, strings, what);
    readXml(entry, what, kSpreadsheetNamespaces, handler, stop);
    return std::move(builder).finish();
}

} // namespace quorlen
