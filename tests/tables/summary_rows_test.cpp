// Report summary rows: the totals and footers of the ad platforms' report
// downloads are left out and counted, by both ways a column is read, and
// never a line of a plain list or a row of the table that only looks like
// one.

#include "tables/csv_table.h"
#include "tables/summary_rows.h"
#include "tables/table_columns.h"
#include "tables/table_file.h"
#include "tests/tables/table_rows.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorlen {
namespace {

using Values = std::vector<std::string>;

using test::linesOf;

struct Case {
    const char* what;
    const char* text;
    std::size_t column;
    Values values;
    std::size_t summaryRows;
    bool firstRowHoldsNames = true;
};

TEST(SummaryRows, LeftOutAndCountedByBothReaders)
{
    const std::vector<Case> cases{
        {"Google totals below the table",
         "Search term,Clicks,Cost\nred shoes,3,1.20\nTotal: Search terms,3,1.20\nTotal: Account,\"1,204\",$9.00\n", 0,
         {"red shoes"}, 2},
        {"the totals' other cells: dashes, a currency code, percentages, nothing",
         "Keyword,Match type,Currency code,CTR\nred,Exact match,USD,1%\nTotal: Keywords,--,USD,3.10%\n"
         "Total: Account, -- ,,\n",
         0, {"red"}, 2},
        {"another column chosen: the row is still no value",
         "Campaign status,Campaign,Keyword\nEnabled,Shoes,red\nTotal: Account,--,--\n", 2, {"red"}, 1},
        {"a search term that starts Total: beside words is a row of the table",
         "Search term,Match type,Campaign\nTotal: war game,Phrase match,Games\ntotal: recall,Exact match,News\n", 0,
         {"Total: war game", "total: recall"}, 0},
        {"Total: in another cell than the first",
         "Day,Campaign,Clicks\n2026-12-01,Total: Account,3\n", 1, {"Total: Account"}, 0},
        {"Microsoft's footer, as its documentation writes it and as the download does",
         "SearchQuery,Clicks\nred shoes,35\n\"@2017 Microsoft Corporation. All rights reserved. \"\n"
         "\xC2\xA9" "2026 Microsoft Corporation. All rights reserved.,,\n",
         0, {"red shoes"}, 2},
        {"a footer-like cell beside another is a row of the table",
         "SearchQuery,Clicks\n\xC2\xA9" "2026 Microsoft Corporation,5\n", 0,
         {"\xC2\xA9" "2026 Microsoft Corporation"}, 0},
        {"no copyright sign, no year: no footer",
         "SearchQuery,Clicks\nMicrosoft Corporation,1\n\"2026 Microsoft Corporation\"\n\xC2\xA9 Microsoft Corporation\n", 0,
         {"Microsoft Corporation", "2026 Microsoft Corporation", "\xC2\xA9 Microsoft Corporation"}, 0},
        {"a plain list loses no line",
         "Keywords\nshoes\nTotal: Account\n\xC2\xA9" "2026 Microsoft Corporation\n", 0,
         {"shoes", "Total: Account", "\xC2\xA9" "2026 Microsoft Corporation"}, 0},
        {"a first row that holds no names: every row a value",
         "red,1\nTotal: Account,3\n", 0, {"red", "Total: Account"}, 0, false},
    };
    for (const Case& c : cases) {
        const Table table = readCsv(c.text, ',', "r.csv");
        const TableColumns columns = tableColumns(table, c.firstRowHoldsNames);
        const ColumnValues whole = columnValues(table, columns, c.column);
        EXPECT_EQ(linesOf(whole), c.values) << c.what;
        EXPECT_EQ(whole.summaryRows, c.summaryRows) << c.what;
        const ColumnValues straight = csvColumnValues(c.text, ',', "r.csv", csvColumn(columns, c.column));
        EXPECT_EQ(linesOf(straight), c.values) << c.what;
        EXPECT_EQ(straight.summaryRows, c.summaryRows) << c.what;
        EXPECT_EQ(straight.emptyCells, whole.emptyCells) << c.what;
        EXPECT_EQ(columns.summaryRows, c.summaryRows) << c.what;
    }
}

TEST(SummaryRows, PreviewsLeaveThemOutAndTheNoteCountsThem)
{
    const Table table = readCsv("Search term,Clicks\nred,1\nTotal: Search terms,1\nblue,2\n", ',', "r.csv");
    const TableColumns columns = tableColumns(table);
    EXPECT_EQ(columns.columns[0].preview, (Values{"red", "blue"}));
    EXPECT_EQ(columns.summaryRows, 1u);
    ColumnValues values = columnValues(table, columns, 0);
    EXPECT_EQ(valuesNote(columns, 0, values), "column Search term, 1 summary row left out");
    values.summaryRows = 2;
    values.emptyCells = 1;
    EXPECT_EQ(valuesNote(columns, 0, values), "column Search term, 1 empty cell and 2 summary rows left out");
}

std::string fixtureBytes(const std::string& name)
{
    std::ifstream in(std::string(QUORLEN_TABLE_FIXTURES) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The platforms' downloads as they write them, read as the front ends read
// them and as a whole table.
TEST(SummaryRows, PlatformReports)
{
    struct Report {
        const char* file;
        Values keywords;
        const char* note;
    };
    const std::vector<Report> reports{
        {"google_ads_report.csv", {"red running shoes", "Total: war game", "trail shoes"},
         "column Search term, 2 summary rows and 2 title rows above the header left out"},
        {"microsoft_ads_report.csv", {"red shoes", "blue boots", "cheap sandals"},
         "column SearchQuery, 1 summary row and 9 title rows above the header left out"},
    };
    for (const Report& r : reports) {
        const std::string bytes = fixtureBytes(r.file);
        ASSERT_FALSE(bytes.empty()) << r.file;
        const TableFile file = TableFile::fromContents(bytes, TableKind::Csv, r.file);
        const TableColumns columns = file.columns();
        ASSERT_EQ(columns.keywordColumn, 0u) << columns;
        const ColumnValues values = file.values(columns, 0);
        EXPECT_EQ(linesOf(values), r.keywords) << r.file;
        EXPECT_EQ(valuesNote(columns, 0, values), r.note) << r.file;
        const Table table = readTable(bytes, TableKind::Csv, r.file);
        const TableColumns whole = tableColumns(table);
        EXPECT_EQ(valuesNote(whole, 0, columnValues(table, whole, 0)), r.note) << r.file;
    }
}

} // namespace
} // namespace quorlen
