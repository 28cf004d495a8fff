#include "engine/rows/row_source.h"

#include "engine/rows/ordered_rows.h"
#include "engine/rows/row_sequence.h"

namespace quorlen {

std::unique_ptr<const LineSource> makeRowSource(std::vector<PaddedLines> columns, const RowFormat& format,
                                                ColumnOrders orders)
{
    if (orders == ColumnOrders::All)
        return std::make_unique<const OrderedRows>(std::move(columns), format);
    return std::make_unique<const RowSequence>(columns, format);
}

} // namespace quorlen
