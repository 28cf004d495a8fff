#include "tables/table.h"

#include <algorithm>
#include <stdexcept>

namespace quorlen {

bool Table::operator==(const Table& other) const
{
    if (rowCount() != other.rowCount())
        return false;
    for (std::size_t r = 0; r < rowCount(); ++r) {
        if (cellCount(r) != other.cellCount(r))
            return false;
        for (std::size_t c = 0; c < cellCount(r); ++c)
            if (cell(r, c) != other.cell(r, c))
                return false;
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const Table& table)
{
    out << table.name() << ": " << table.rowCount() << " rows";
    for (std::size_t r = 0; r < table.rowCount(); ++r) {
        out << "\n ";
        for (std::size_t c = 0; c < table.cellCount(r); ++c)
            out << " [" << table.cell(r, c) << ']';
    }
    return out;
}

void TableBuilder::pushCell(std::string_view text)
{
    if (table_.cellStarts_.size() > kMaxCells)
        throw std::length_error("more than 268435456 cells");
    table_.text_.append(text);
    table_.cellStarts_.push_back(table_.text_.size());
}

void TableBuilder::pushPendingEmpty()
{
    if (pendingEmpty_ > kMaxCells)
        throw std::length_error("more than 268435456 cells");
    for (; pendingEmpty_ > 0; --pendingEmpty_)
        pushCell({});
}

void TableBuilder::addCell(std::string_view text)
{
    if (!table_.hasLineBreaks_)
        table_.hasLineBreaks_ = std::any_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
    addCellWithoutBreaks(text);
}

void TableBuilder::addCellWithoutBreaks(std::string_view text)
{
    if (text.empty()) {
        ++pendingEmpty_;
        return;
    }
    pushPendingEmpty();
    pushCell(text);
}

void TableBuilder::moveToColumn(std::size_t column)
{
    if (column > this->column())
        pendingEmpty_ = column - rowCells();
}

bool TableBuilder::endRow()
{
    pendingEmpty_ = 0;
    const std::size_t cells = rowCells();
    lastRowKept_ = cells > 0;
    if (lastRowKept_) {
        table_.rowStarts_.push_back(table_.cellStarts_.size() - 1);
        table_.columns_ = std::max(table_.columns_, cells);
    }
    return lastRowKept_;
}

void TableBuilder::repeatLastRow(std::size_t count)
{
    if (!lastRowKept_ || count == 0)
        return;
    const std::size_t row = table_.rowCount() - 1;
    const std::size_t cells = table_.cellCount(row);
    if (count > kMaxCells / cells)
        throw std::length_error("more than 268435456 cells");
    // Copied out first: appending may move the block the cells live in.
    std::vector<std::string> copy;
    for (std::size_t c = 0; c < cells; ++c)
        copy.emplace_back(table_.cell(row, c));
    for (std::size_t i = 0; i < count; ++i) {
        for (const std::string& text : copy)
            pushCell(text);
        table_.rowStarts_.push_back(table_.cellStarts_.size() - 1);
    }
}

Table TableBuilder::finish() &&
{
    if (rowCells() > 0)
        endRow();
    return std::move(table_);
}

} // namespace quorlen
