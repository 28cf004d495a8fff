#include "engine/rows/headed_rows.h"
#include "engine/rows/row_source.h"
#include "engine/core/memory_size.h"
#include "tests/engine/support/csv_reader.h"
#include "tests/engine/support/sequence_reference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlen {
namespace {

using namespace testing_support;

// Stretches of a Google Ads file's rows, each with the file's header: every
// offset and every piece of a stretch is the header and the source's bytes
// of those rows, and the stretches cut one after another from row 0 are
// files that each read back as the header and their own rows.
TEST(HeadedRowsTest, EachStretchIsAFileOfItsOwn)
{
    RowFormat format;
    format.file = FileFormat::GoogleAds;
    format.campaign = "C";
    format.adGroupColumn = 0;
    format.matches = {MatchType::Broad, MatchType::Exact};
    const std::string header = "Campaign,Ad group,Keyword,Criterion Type\r\n";
    const auto rows = makeRowSource(paddedColumns({{"a", "b, c"}, {"", "x", "y"}}), format, ColumnOrders::All);
    const std::uint64_t total = rows->lineCount().low64(); // 24
    const std::string whole = rows->lines(0, total);
    const CsvRecords wholeRecords = readCsv(whole);
    for (const std::uint64_t perFile : {1u, 5u, 7u, 24u}) {
        for (std::uint64_t first = 0; first < total; first += perFile) {
            const std::uint64_t count = std::min(perFile, total - first);
            const HeadedRows file(*rows, header, {first, count});
            ASSERT_EQ(file.lineCount(), WideCount(count));
            const std::string bytes = file.lines(0, count);
            const std::string own = first == 0 ? whole.substr(0, heldSize(rows->bytesOf({0, count}).low64()))
                                               : rows->lines(first, count);
            EXPECT_EQ(bytes, first == 0 ? own : header + own) << perFile << " from " << first;
            EXPECT_EQ(file.bytesBefore(count), WideCount(bytes.size()));
            for (std::uint64_t n = 1; n < count; ++n) {
                const std::uint64_t before = file.bytesBefore(n).low64();
                EXPECT_EQ(bytes.substr(0, heldSize(before)) + file.lines(n, count - n), bytes) << perFile << " at " << n;
            }
            CsvRecords records = readCsv(bytes);
            ASSERT_EQ(records.size(), count + 1);
            EXPECT_EQ(records.front(), wholeRecords.front());
            for (std::uint64_t r = 0; r < count; ++r)
                EXPECT_EQ(records[heldSize(r + 1)], wholeRecords[heldSize(first + r + 1)]);
        }
    }
}

} // namespace
} // namespace quorlen
