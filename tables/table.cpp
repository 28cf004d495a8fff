#include "tables/table.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace quorlen {
namespace {

constexpr std::size_t kMaxText = std::numeric_limits<std::uint32_t>::max();

bool holdsBreak(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; });
}

} // namespace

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

void TableBuilder::pushSpan(std::size_t begin, std::size_t end)
{
    if (table_.cells_.size() >= kMaxCells)
        throw std::length_error("more than 268435456 cells");
    table_.cells_.push_back({static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end)});
}

void TableBuilder::pushPendingEmpty()
{
    if (pendingEmpty_ > kMaxCells)
        throw std::length_error("more than 268435456 cells");
    for (; pendingEmpty_ > 0; --pendingEmpty_)
        pushSpan(0, 0);
}

void TableBuilder::addCell(std::string_view text)
{
    if (!table_.hasLineBreaks_)
        table_.hasLineBreaks_ = holdsBreak(text);
    addCellWithoutBreaks(text);
}

void TableBuilder::addCellWithoutBreaks(std::string_view text)
{
    if (text.empty()) {
        ++pendingEmpty_;
        return;
    }
    if (text.size() > kMaxText - table_.text_.size())
        throw std::length_error("more than 4 GiB of text");
    pushPendingEmpty();
    const std::size_t begin = table_.text_.size();
    table_.text_.append(text);
    pushSpan(begin, table_.text_.size());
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
        table_.rowStarts_.push_back(static_cast<std::uint32_t>(table_.cells_.size()));
        table_.columns_ = std::max(table_.columns_, cells);
    }
    return lastRowKept_;
}

void TableBuilder::repeatLastRow(std::size_t count)
{
    if (!lastRowKept_ || count == 0)
        return;
    const std::size_t first = table_.rowStarts_[table_.rowCount() - 1];
    const std::size_t cells = table_.cells_.size() - first;
    if (count > (kMaxCells - table_.cells_.size()) / cells)
        throw std::length_error("more than 268435456 cells");
    // The copies share the row's text.
    table_.cells_.reserve(table_.cells_.size() + count * cells);
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t k = first; k < first + cells; ++k)
            table_.cells_.push_back(table_.cells_[k]);
        table_.rowStarts_.push_back(static_cast<std::uint32_t>(table_.cells_.size()));
    }
}

Table TableBuilder::finish() &&
{
    if (rowCells() > 0)
        endRow();
    return std::move(table_);
}

} // namespace quorlen
