// Files as the programs people use write them (made by
// fixtures/make_fixtures.py), each read to its keywords.

#include "tables/table_columns.h"
#include "tables/table_error.h"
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

std::string fixture(const std::string& name)
{
    return std::string(QUORLEN_TABLE_FIXTURES) + "/" + name;
}

std::string bytesOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Table readFixture(const std::string& name, std::string_view sheet = {})
{
    const TableKind kind = *tableKind(name);
    if (isWorkbook(kind))
        return readWorkbook(fixture(name), kind, sheet);
    return readTable(bytesOf(fixture(name)), kind, name);
}

// As the front ends read it.
TableFile openFixture(const std::string& name, std::string_view sheet = {})
{
    const TableKind kind = *tableKind(name);
    if (isWorkbook(kind))
        return TableFile::openWorkbook(fixture(name), kind, sheet);
    return TableFile::fromContents(bytesOf(fixture(name)), kind, name);
}

using test::linesOf;

struct FixtureCase {
    const char* test;
    const char* file;
    const char* sheet;
    Values headers;
    std::size_t keywordColumn;
    Values keywords;
    std::size_t emptyCells;
};

class Fixtures : public testing::TestWithParam<FixtureCase> {};

TEST_P(Fixtures, ReadToTheirKeywords)
{
    const FixtureCase& c = GetParam();
    const TableFile file = openFixture(c.file, c.sheet);
    const TableColumns columns = file.columns();
    Values headers;
    for (const TableColumn& column : columns.columns)
        headers.push_back(column.header);
    EXPECT_EQ(headers, c.headers);
    ASSERT_EQ(columns.keywordColumn, c.keywordColumn) << columns;
    const ColumnValues values = file.values(columns, c.keywordColumn);
    EXPECT_EQ(linesOf(values), c.keywords);
    // The whole table gives the same lines.
    const Table table = readFixture(c.file, c.sheet);
    EXPECT_EQ(linesOf(columnValues(table, tableColumns(table), c.keywordColumn)), c.keywords);
    EXPECT_EQ(values.emptyCells, c.emptyCells);
}

INSTANTIATE_TEST_SUITE_P(
    Files, Fixtures,
    testing::Values(
        FixtureCase{"KeywordPlannerTabsBelowTitles", "keyword_planner.csv", "",
                    {"Keyword", "Currency", "Avg. monthly searches"}, 0,
                    {"running shoes", "trail running shoes", "laufschuhe damen"}, 1},
        FixtureCase{"Semicolons", "semicolons.csv", "", {"Keyword", "Suchvolumen", "CPC (EUR)"}, 0,
                    {"laufschuhe herren", "stra\xC3\x9F" "enschuhe", "gr\xC3\xB6\xC3\x9F" "e 44 schuhe"}, 0},
        FixtureCase{"QuotedFields", "quoted.csv", "", {"Keyword", "Note"}, 0,
                    {"shoes, red", "12\" pizza", "two lines", "plain"}, 0},
        FixtureCase{"Tsv", "plain.tsv", "", {"Query", "Clicks"}, 0, {"red shoes", "blue boots"}, 0},
        FixtureCase{"Openpyxl", "openpyxl.xlsx", "", {"Keyword", "Volume", "Competitive"}, 0,
                    {"red shoes", "blue boots", "caf\xC3\xA9 cr\xC3\xA8me", "two lines"}, 1},
        FixtureCase{"OpenpyxlNamedSheet", "openpyxl.xlsx", "Negatives", {"Keyword", "Reason"}, 0, {"free", "cheap"}, 0},
        FixtureCase{"XlsxWriterSharedStrings", "xlsxwriter.xlsx", "", {"Search term", "Clicks", "", "Note"}, 0,
                    {"red shoes", "blue suede boots", "shoes sale", "TRUE", "carriage return"}, 1},
        FixtureCase{"XlsxWriterInlineStrings", "xlsxwriter_constant_memory.xlsx", "",
                    {"Search term", "Clicks", "", "Note"}, 0,
                    {"red shoes", "blue suede boots", "shoes sale", "TRUE", "carriage return"}, 1},
        FixtureCase{"XlsxWriterSecondSheet", "xlsxwriter.xlsx", "second", {"Keyword", "Volume"}, 0, {"sandals"}, 0},
        FixtureCase{"Ods", "sheet.ods", "", {"Keywords", "Searches"}, 0,
                    {"red shoes", "wide  gap", "first second", "one two", "again", "again", "42"}, 1},
        FixtureCase{"OdsNamedSheet", "sheet.ods", "Second", {"Keyword", "Note"}, 0, {"clogs"}, 0}),
    [](const testing::TestParamInfo<FixtureCase>& row) { return std::string(row.param.test); });

TEST(FixtureColumns, NumbersAsTheSheetShowsThem)
{
    const auto column = [](const char* name, const char* wanted) {
        const TableFile file = openFixture(name);
        const TableColumns columns = file.columns();
        return linesOf(file.values(columns, chooseColumn(columns, wanted, file.name())));
    };
    EXPECT_EQ(column("openpyxl.xlsx", "Volume"), (Values{"1000", "2.5", "10", "0.1", "1E+20"}));
    EXPECT_EQ(column("openpyxl.xlsx", "3"), (Values{"TRUE", "FALSE"}));
    EXPECT_EQ(column("xlsxwriter.xlsx", "clicks"), (Values{"12", "1234567", "0.5", "3"}));
    EXPECT_EQ(column("xlsxwriter_constant_memory.xlsx", "4"), (Values{"no column C"}));
    EXPECT_EQ(column("sheet.ods", "Searches"), (Values{"1,000", "0.5", "7"}));
    EXPECT_EQ(column("semicolons.csv", "CPC (EUR)"), (Values{"0,85", "1,20", "0,40"}));
}

TEST(FixtureColumns, WorkbookFromBytesReadsAsFromItsFile)
{
    for (const char* file : {"openpyxl.xlsx", "xlsxwriter.xlsx", "xlsxwriter_constant_memory.xlsx", "sheet.ods"}) {
        const TableKind kind = *tableKind(file);
        EXPECT_EQ(readTable(bytesOf(fixture(file)), kind, file), readWorkbook(fixture(file), kind)) << file;
    }
}

TEST(FixtureColumns, SheetNamesInTheirOrder)
{
    EXPECT_EQ(workbookSheets(fixture("openpyxl.xlsx"), TableKind::Xlsx), (Values{"Keywords", "Negatives"}));
    EXPECT_EQ(workbookSheets(fixture("xlsxwriter.xlsx"), TableKind::Xlsx), (Values{"Data", "Second"}));
    EXPECT_EQ(workbookSheets(fixture("sheet.ods"), TableKind::Ods), (Values{"Keywords", "Second"}));
}

TEST(FixtureColumns, TextListWithCommasIsNoTable)
{
    EXPECT_FALSE(isTableFile(fixture("commas.txt")));
}

TEST(FixtureColumns, MissingFileNamed)
{
    try {
        readWorkbook(fixture("absent.xlsx"), TableKind::Xlsx);
        FAIL() << "no error";
    } catch (const TableError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot open file " + fixture("absent.xlsx") + ": No such file or directory");
    }
}

} // namespace
} // namespace quorlen
