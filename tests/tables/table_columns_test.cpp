#include "tables/csv_table.h"
#include "tables/table_columns.h"
#include "tables/table_error.h"
#include "tables/table_file.h"
#include "tests/tables/table_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlen {
namespace {

using Values = std::vector<std::string>;

using test::linesOf;

Table csv(std::string_view text)
{
    return readCsv(text, ',', "k.csv");
}

TEST(TableFile, KnownByItsNameInAnyCase)
{
    struct Case {
        const char* path;
        std::optional<TableKind> kind;
    };
    const Case cases[] = {{"a.csv", TableKind::Csv},        {"A.CSV", TableKind::Csv},
                          {"dir.x/b.Tsv", TableKind::Tsv},  {"c.xlsx", TableKind::Xlsx},
                          {"c.XLSX", TableKind::Xlsx},      {"d.ods", TableKind::Ods},
                          {"commas.txt", std::nullopt},     {"old.xls", std::nullopt},
                          {"csv", std::nullopt},            {"a.csv.txt", std::nullopt},
                          {"book.xlsm", std::nullopt},      {"", std::nullopt}};
    for (const Case& c : cases) {
        EXPECT_EQ(tableKind(c.path), c.kind) << c.path;
        EXPECT_EQ(isTableFile(c.path), c.kind.has_value()) << c.path;
    }
}

TEST(KeywordHeader, UsualNamesCaseAndSurroundingSpacesAside)
{
    for (const char* name : {"Keyword", "keywords", " KEYWORD ", "Search term", "search terms", "Query", "Queries",
                             "Top queries", "\tTop Queries", "SearchQuery"})
        EXPECT_TRUE(isKeywordHeader(name)) << name;
    for (const char* name : {"", "Keyword ID", "Search  term", "Negative keyword", "Avg. monthly searches", "Kw"})
        EXPECT_FALSE(isKeywordHeader(name)) << name;
}

TEST(TableColumns, HeaderRowIsTheFirstWithTwoFilledCellsAndTitlesAboveAreSkipped)
{
    const Table table = csv("Keyword report\n,Jan 2026\nKeyword,Volume,Note\nred,10\nblue,,x\n,30\ngreen,40\nteal,50\n");
    TableColumns expected;
    expected.headerRow = 2;
    expected.columns = {{"Keyword", {"red", "blue", "green"}}, {"Volume", {"10", "30", "40"}}, {"Note", {"x"}}};
    expected.keywordColumn = 0;
    EXPECT_EQ(tableColumns(table), expected);
}

TEST(TableColumns, UntickedTheHeaderRowIsValuesAndColumnsHaveNoNames)
{
    const Table table = csv("Title\nred,10\nblue,20\n");
    TableColumns expected;
    expected.headerRow = 1;
    expected.firstRowHoldsNames = false;
    expected.columns = {{"", {"red", "blue"}}, {"", {"10", "20"}}};
    EXPECT_EQ(tableColumns(table, false), expected);
    EXPECT_EQ(linesOf(columnValues(table, tableColumns(table, false), 0)), (Values{"red", "blue"}));
}

TEST(TableColumns, KeywordColumnGuessedOnlyWhenOneHeaderIsAUsualName)
{
    struct Case {
        const char* header;
        std::optional<std::size_t> guess;
    };
    const Case cases[] = {{"Campaign,Keyword,Clicks\n", 1},
                          {"Search term,Clicks\n", 0},
                          {"Suchbegriff,Volumen\n", std::nullopt},
                          {"Search term,Keyword\n", std::nullopt}, // a search terms report: ask
                          {"Keyword\n", 0}};
    for (const Case& c : cases)
        EXPECT_EQ(tableColumns(csv(c.header)).keywordColumn, c.guess) << c.header;
}

TEST(TableColumns, OneColumnTableUsesItsFirstRow)
{
    const Table table = csv("Keyword\nred shoes\n\"blue, boots\"\n");
    const TableColumns columns = tableColumns(table);
    EXPECT_EQ(columns.headerRow, 0u);
    ASSERT_EQ(columns.keywordColumn, 0u);
    EXPECT_EQ(linesOf(columnValues(table, columns, 0)), (Values{"red shoes", "blue, boots"}));
}

// Rows above the first row of two cells are titles only when the rows
// below have that row's shape (or it names a keyword column); otherwise
// the table is read from its first row, and a one-cell first row makes it a
// one-column table whose stray cells are counted, never a title's rows lost.
TEST(TableColumns, TitlesOnlyAboveATableOfTheHeadersShape)
{
    struct Case {
        const char* name;
        const char* text;
        std::size_t headerRow;
        std::size_t width;
        Values firstColumn; // unticked when the table is one column, as the command line reads it
        std::size_t outside;
    };
    const Case cases[] = {
        {"StrayComma", "shoes\nboots\nhats\nred, blue\ncaps\nsocks\n", 0, 1,
         {"shoes", "boots", "hats", "red", "caps", "socks"}, 1},
        {"StrayCommaLast", "shoes\nboots\nred,blue\n", 0, 1, {"shoes", "boots", "red"}, 1},
        {"ReportBelowTitles", "Report\nJan 2026\nCampaign,Clicks\nspring,1\nsummer,2\n", 2, 2, {"spring", "summer"}, 0},
        {"HalfTheRowsWide", "Report\nCampaign,Clicks\nspring,1\nsummer\n", 1, 2, {"spring", "summer"}, 0},
        {"KeywordHeaderWithSparseRows", "Report\nKeyword,Note\nred\nblue\ngreen,x\n", 1, 2, {"red", "blue", "green"}, 0},
    };
    for (const Case& c : cases) {
        const Table table = csv(c.text);
        const TableColumns named = tableColumns(table);
        EXPECT_EQ(named.headerRow, c.headerRow) << c.name;
        ASSERT_EQ(named.columns.size(), c.width) << c.name;
        const TableColumns columns = c.width == 1 ? tableColumns(table, false) : named;
        const ColumnValues values = columnValues(table, columns, 0);
        EXPECT_EQ(linesOf(values), c.firstColumn) << c.name;
        EXPECT_EQ(values.outsideCells, c.outside) << c.name;
        const TableFile file = TableFile::fromContents(c.text, TableKind::Csv, "k.csv");
        const ColumnValues straight = file.values(columns, 0);
        EXPECT_EQ(linesOf(straight), c.firstColumn) << c.name;
        EXPECT_EQ(straight.outsideCells, c.outside) << c.name;
    }
}

// A header repeated down the table (reports joined, pages printed) is no
// value, whichever way the column is read; the count goes into the note.
TEST(ColumnValues, RepeatedHeaderRowIsNoValue)
{
    const char* text = "Keyword,Volume\nred,1\nKeyword,Volume\nblue,2\nKeyword,Other\nKeyword\n";
    const Table table = csv(text);
    const TableColumns columns = tableColumns(table);
    EXPECT_EQ(columns.columns[0].preview, (Values{"red", "blue", "Keyword"}));
    const ColumnValues whole = columnValues(table, columns, 0);
    const TableFile file = TableFile::fromContents(text, TableKind::Csv, "k.csv");
    const ColumnValues straight = file.values(columns, 0);
    for (const ColumnValues* values : {&whole, &straight}) {
        EXPECT_EQ(linesOf(*values), (Values{"red", "blue", "Keyword", "Keyword"}));
        EXPECT_EQ(values->headerRepeats, 1u);
    }
    EXPECT_EQ(valuesNote(columns, 0, whole), "column Keyword, 1 row repeating the header left out");
    // Unticked, the header row is values: nothing repeats it.
    EXPECT_EQ(columnValues(table, tableColumns(table, false), 0).headerRepeats, 0u);
}

TEST(ColumnValues, NoteCountsWhatWasLeftOut)
{
    TableColumns columns;
    columns.headerRow = 2;
    columns.columns = {{"Keyword", {}}, {"", {}}};
    ColumnValues values;
    EXPECT_EQ(valuesNote(columns, 1, values), "column 2, 2 title rows above the header left out");
    values.emptyCells = 3;
    values.headerRepeats = 1;
    values.outsideCells = 2;
    EXPECT_EQ(valuesNote(columns, 0, values),
              "column Keyword, 3 empty cells, 1 row repeating the header, 2 title rows above the header and 2 cells "
              "beyond column 1 left out");
    columns.headerRow = 0;
    values = {};
    values.otherDelimiterRows = 2;
    values.delimiter = ';';
    EXPECT_EQ(valuesNote(columns, 0, values), "2 rows hold another delimiter but no ';' and are taken whole");
}

// A row of one field in a semicolon file that a comma would have split is
// taken whole, and counted.
TEST(TableFileCsv, RowsWithAnotherDelimiterCounted)
{
    const TableFile file = TableFile::fromContents("Keyword;Vol\nred shoes;10\nblue boots,20\n\"a,b\";1\ngreen\n",
                                                   TableKind::Csv, "k.csv");
    const ColumnValues values = file.values(file.columns(), 0);
    EXPECT_EQ(linesOf(values), (Values{"red shoes", "blue boots,20", "a,b", "green"}));
    EXPECT_EQ(values.otherDelimiterRows, 1u);
}

TEST(TableColumns, EmptyTableHasNoColumns)
{
    const Table table = csv("\n\n");
    const TableColumns columns = tableColumns(table);
    EXPECT_TRUE(columns.columns.empty());
    EXPECT_THROW(chooseColumn(columns, "Keyword", "k.csv"), TableError);
}

TEST(ChooseColumn, ByNumberOrHeader)
{
    const TableColumns columns = tableColumns(csv("Keyword,Volume,,2026\nx,1,2,3\n"));
    struct Case {
        const char* wanted;
        std::size_t column;
    };
    const Case cases[] = {{"1", 0},      {"2", 1},      {"3", 2},       {"4", 3},       {"Volume", 1},
                          {"volume", 1}, {" Volume ", 1}, {"KEYWORD", 0}, {"2026", 3}};
    for (const Case& c : cases)
        EXPECT_EQ(chooseColumn(columns, c.wanted, "k.csv"), c.column) << c.wanted;
}

TEST(ChooseColumn, ExactHeaderBeforeOneInAnotherCase)
{
    const TableColumns columns = tableColumns(csv("keyword,Keyword\na,b\n"));
    EXPECT_EQ(chooseColumn(columns, "Keyword", "k.csv"), 1u);
    EXPECT_EQ(chooseColumn(columns, "KEYWORD", "k.csv"), 0u);
}

TEST(ChooseColumn, MissingColumnNamesTheFileAndListsItsColumns)
{
    const TableColumns columns = tableColumns(csv("Keyword,Volume,\nx,1,2\n"));
    const auto message = [&](const char* wanted) {
        try {
            chooseColumn(columns, wanted, "list.csv");
        } catch (const TableError& error) {
            return std::string(error.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message("Kw"), "list.csv has no column named Kw; its columns: Keyword, Volume, 3");
    EXPECT_EQ(message("0"), "list.csv has no column 0; it has 3 columns: Keyword, Volume, 3");
    EXPECT_EQ(message("4"), "list.csv has no column 4; it has 3 columns: Keyword, Volume, 3");
}

TEST(ChooseColumn, AScreenfulOfColumnsListed)
{
    TableColumns columns;
    for (int c = 1; c <= 16384; ++c)
        columns.columns.push_back({"C" + std::to_string(c), {}});
    try {
        chooseColumn(columns, "Kw", "w.csv");
        FAIL() << "no error";
    } catch (const TableError& error) {
        EXPECT_STREQ(error.what(), "w.csv has no column named Kw; its columns: C1, C2, C3, C4, C5, C6, C7, C8, C9, C10, "
                                   "C11, C12, C13, C14, C15, C16, C17, C18, C19, C20 and 16364 more");
    }
    EXPECT_EQ(columnList(columns, true), "none");
}

TEST(ColumnValues, EmptyCellsLeftOutAndCounted)
{
    const Table table = csv("Keyword,Volume\nred,1\n,2\n\n\"\",3\nblue\n,,,x\n");
    const ColumnValues values = columnValues(table, tableColumns(table), 0);
    EXPECT_EQ(linesOf(values), (Values{"red", "blue"}));
    EXPECT_EQ(values.emptyCells, 3u); // blank lines are no rows, so not counted
    EXPECT_EQ(values.text(), "red\nblue");
}

TEST(ColumnValues, ACellWithLineBreaksIsOneKeyword)
{
    const Table table = csv("Keyword,n\n\"two\r\nlines\",1\n\"a\rb\nc\r\n\r\nd\",2\nplain,3\n");
    const ColumnValues values = columnValues(table, tableColumns(table), 0);
    EXPECT_EQ(linesOf(values), (Values{"two lines", "a b c  d", "plain"}));
    EXPECT_EQ(values.text(), "two lines\na b c  d\nplain");
}

TEST(ColumnValues, ColumnBeyondEveryRowIsAllEmpty)
{
    const Table table = csv("a,b\n1,2\n3\n");
    const ColumnValues values = columnValues(table, tableColumns(table), 5);
    EXPECT_EQ(values.lines.count(), 0);
    EXPECT_EQ(values.emptyCells, 2u);
}

TEST(TableFileCsv, UntickedValuesStartAtTheHeaderRow)
{
    const TableFile file = TableFile::fromContents("Report\n\nred,1\nblue,2\n,3\n", TableKind::Csv, "k.csv");
    const TableColumns unticked = file.columns(false);
    EXPECT_EQ(unticked.headerRow, 1u);
    const ColumnValues values = file.values(unticked, 0);
    EXPECT_EQ(linesOf(values), (Values{"red", "blue"}));
    EXPECT_EQ(values.emptyCells, 1u);
    EXPECT_EQ(linesOf(file.values(file.columns(true), 0)), (Values{"blue"}));
}

TEST(TableFileCsv, ColumnsFromTheFirstRowsAndValuesFromAll)
{
    std::string text = "Keyword;Volume\r\n";
    Values expected;
    for (std::size_t i = 0; i < TableFile::kHeadRows + 500; ++i) {
        expected.push_back("kw " + std::to_string(i));
        text += expected.back() + ";" + std::to_string(i) + "\r\n";
    }
    const TableFile file = TableFile::fromContents(text, TableKind::Csv, "k.csv");
    const TableColumns columns = file.columns();
    ASSERT_EQ(columns.keywordColumn, 0u);
    EXPECT_EQ(columns.columns[0].preview, (Values{"kw 0", "kw 1", "kw 2"}));
    EXPECT_EQ(linesOf(file.values(columns, 0)), expected);
}

TEST(TableFileCsv, TsvIsSplitAtTabsOnly)
{
    const TableFile file = TableFile::fromContents("Keyword\tNote\nred, shoes;x\ty\n", TableKind::Tsv, "k.tsv");
    EXPECT_EQ(linesOf(file.values(file.columns(), 0)), (Values{"red, shoes;x"}));
}

} // namespace
} // namespace quorlen
