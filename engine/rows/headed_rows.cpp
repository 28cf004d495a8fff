#include "engine/rows/headed_rows.h"

#include <cstring>
#include <stdexcept>

namespace quorlen {

HeadedRows::HeadedRows(const LineSource& rows, std::string head, const LineRange& stretch)
    : rows_(rows), head_(std::move(head)), stretch_(stretch), bytesBeforeStretch_(rows.bytesBefore(stretch.first))
{
    if (stretch.first + stretch.count > rows.lineCount())
        throw std::out_of_range("a stretch beyond the rows");
    if (stretch.first.isZero())
        head_.clear();
}

WideCount HeadedRows::bytesBefore(const WideCount& n) const
{
    if (n.isZero())
        return {};
    return WideCount(head_.size()) + rows_.bytesBefore(stretch_.first + n) - bytesBeforeStretch_;
}

char* HeadedRows::form(const WideCount& first, std::uint64_t count, char* out) const
{
    if (count == 0)
        return out;
    if (first.isZero()) {
        std::memcpy(out, head_.data(), head_.size());
        out += head_.size();
    }
    return rows_.form(stretch_.first + first, count, out);
}

} // namespace quorlen
