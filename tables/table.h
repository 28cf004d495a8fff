#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// The most columns a table has: the spreadsheet programs' own limit (A to
// XFD). A file with more is refused before its cells are stored.
constexpr std::size_t kMaxTableColumns = 16384;

// The cells of one sheet as text, row by row. A row that holds no text is
// no row (blank lines, the empty rows between and after a sheet's data), and
// a row ends at its last non-empty cell, so row numbers are not the file's.
// The cells are spans of one block of text, so a million-row table is a few
// allocations rather than millions, and repeated rows share their text.
class Table {
public:
    Table() = default;
    explicit Table(std::string name) : name_(std::move(name)) {}

    // The file the table came from, for messages.
    const std::string& name() const { return name_; }

    std::size_t rowCount() const { return rowStarts_.size() - 1; }
    std::size_t cellCount(std::size_t row) const { return rowStarts_[row + 1] - rowStarts_[row]; }
    // The widest row's cell count.
    std::size_t columnCount() const { return columns_; }

    // A cell beyond the end of its row is empty.
    std::string_view cell(std::size_t row, std::size_t column) const
    {
        if (column >= cellCount(row))
            return {};
        const Span span = cells_[rowStarts_[row] + column];
        return std::string_view(text_).substr(span.begin, span.end - span.begin);
    }

    // Whether some cell holds CR or LF (only then must values be searched
    // for them).
    bool hasLineBreaks() const { return hasLineBreaks_; }

    bool operator==(const Table& other) const;

private:
    friend class TableBuilder;

    // 32-bit offsets halve the memory a large table's cells take; the
    // builder refuses text beyond 4 GiB.
    struct Span {
        std::uint32_t begin;
        std::uint32_t end;
    };

    std::string name_;
    std::string text_;
    std::vector<Span> cells_;
    std::vector<std::uint32_t> rowStarts_{0};
    std::size_t columns_ = 0;
    bool hasLineBreaks_ = false;
};

// Rows of cells, for test failures.
std::ostream& operator<<(std::ostream& out, const Table& table);

// Builds a table one cell at a time. Empty cells cost nothing until a
// non-empty one follows them in the row, so a sheet's thousands of trailing
// empty cells and rows are never stored. Beyond kMaxCells cells or 4 GiB of
// text it throws std::length_error: that bounds what a workbook's repeat
// counts can make of a few bytes.
class TableBuilder {
public:
    static constexpr std::size_t kMaxCells = std::size_t{1} << 28;

    explicit TableBuilder(std::string name) : table_(std::move(name)) {}

    void addCell(std::string_view text);
    // The same, for text the caller knows to hold no CR or LF.
    void addCellWithoutBreaks(std::string_view text);
    void addEmptyCells(std::size_t count) { pendingEmpty_ += count; }
    // The next cell's column (0-based); a column at or before the one the row
    // has reached is taken as the next.
    void moveToColumn(std::size_t column);
    std::size_t column() const { return rowCells() + pendingEmpty_; }

    // Ends the row; false when it held no text and was dropped.
    bool endRow();
    // Adds count copies of the row just ended, if it was kept.
    void repeatLastRow(std::size_t count);

    Table finish() &&;

private:
    std::size_t rowCells() const { return table_.cells_.size() - table_.rowStarts_.back(); }
    void pushSpan(std::size_t begin, std::size_t end);
    void pushPendingEmpty();

    Table table_;
    std::size_t pendingEmpty_ = 0;
    bool lastRowKept_ = false;
};

} // namespace quorlen
