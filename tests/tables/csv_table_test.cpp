#include "tables/csv_table.h"
#include "tables/read_stop.h"
#include "tables/table_file.h"
#include "tables/table_error.h"
#include "tests/tables/table_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlen {
namespace {

using test::Rows;
using test::rowsOf;

struct CsvCase {
    const char* name;
    std::string text;
    char delimiter;
    Rows rows;
};

class CsvRows : public testing::TestWithParam<CsvCase> {};

TEST_P(CsvRows, SplitsAsRfc4180)
{
    const CsvCase& c = GetParam();
    EXPECT_EQ(rowsOf(readCsv(c.text, c.delimiter, "t.csv")), c.rows);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvRows,
    testing::Values(
        CsvCase{"Empty", "", ',', {}},
        CsvCase{"CrLfLfAndCrEndRows", "a,b\r\nc,d\ne,f\rg,h", ',', {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}}},
        CsvCase{"QuotedDelimiterQuoteAndBreaks", "\"a,b\",\"say \"\"hi\"\"\",\"x\r\ny\",\"p\nq\"\n", ',',
                {{"a,b", "say \"hi\"", "x\r\ny", "p\nq"}}},
        CsvCase{"QuoteInsidePlainFieldIsText", "12\" pizza,a\"b\n", ',', {{"12\" pizza", "a\"b"}}},
        CsvCase{"TextAfterClosingQuoteKept", "\"red\" shoes,x\n", ',', {{"red shoes", "x"}}},
        CsvCase{"EmptyQuotedFieldIsEmpty", "\"\",b\n", ',', {{"", "b"}}},
        CsvCase{"BlankLinesAreNoRows", "a\n\n\r\n,,\nb\n", ',', {{"a"}, {"b"}}},
        CsvCase{"TrailingEmptyCellsDropped", "a,,\n,b,\n", ',', {{"a"}, {"", "b"}}},
        CsvCase{"TrailingDelimiterAtEnd", "a,b,", ',', {{"a", "b"}}},
        CsvCase{"SpacesKept", " a , b \n", ',', {{" a ", " b "}}},
        CsvCase{"SemicolonsLeaveCommas", "x;0,5\n", ';', {{"x", "0,5"}}},
        CsvCase{"TabsLeaveCommasAndSemicolons", "a,b\tc;d\n", '\t', {{"a,b", "c;d"}}},
        CsvCase{"QuotedFieldAtEndWithoutBreak", "a,\"b\"", ',', {{"a", "b"}}}),
    [](const testing::TestParamInfo<CsvCase>& row) { return std::string(row.param.name); });

struct DelimiterCase {
    const char* name;
    std::string text;
    char delimiter;
};

class CsvDelimiter : public testing::TestWithParam<DelimiterCase> {};

TEST_P(CsvDelimiter, FoundFromTheHeaderRow)
{
    EXPECT_EQ(csvDelimiter(GetParam().text), GetParam().delimiter);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvDelimiter,
    testing::Values(
        DelimiterCase{"Comma", "Keyword,Volume\nred shoes,10\n", ','},
        DelimiterCase{"Semicolon", "Keyword;Volume\nred shoes;10\n", ';'},
        DelimiterCase{"Tab", "Keyword\tVolume\nred shoes\t10\n", '\t'},
        DelimiterCase{"SemicolonWithDecimalCommas", "Keyword;CPC\nred shoes;0,5\nboots;1,25\n", ';'},
        DelimiterCase{"TabBelowTitleWithCommas",
                      "Report\nJan 1, 2026 - Mar 31, 2026\nKeyword\tCurrency\tSearches\nred\tEUR\t10\nblue\tEUR\t20\n", '\t'},
        DelimiterCase{"QuotedCommasInSemicolonFile", "Keyword;Note\n\"red, shoes\";x\n\"a, b, c\";y\n", ';'},
        DelimiterCase{"OneColumnIsComma", "Keyword\nred shoes\n", ','},
        DelimiterCase{"UnclosedQuoteJudgedOnRowsBefore", "a;b\nc;d\n\"open;e\n", ';'}),
    [](const testing::TestParamInfo<DelimiterCase>& row) { return std::string(row.param.name); });

TEST(CsvTable, UnclosedQuoteNamesFileAndLine)
{
    try {
        readCsv("Keyword\nred\r\n\"two\nlines\"\n\"never closed\nx\n", ',', "list.csv");
        FAIL() << "no error";
    } catch (const TableError& error) {
        EXPECT_STREQ(error.what(), "Cannot read file list.csv: the quoted field that starts on line 5 has no closing quote");
    }
}

TEST(CsvTable, KnowsWhetherACellHoldsALineBreak)
{
    EXPECT_FALSE(readCsv("a,b\nc,d\n", ',', "t.csv").hasLineBreaks());
    EXPECT_TRUE(readCsv("a,\"b\nc\"\n", ',', "t.csv").hasLineBreaks());
}

// What a spreadsheet never writes is refused by name and line, before it
// costs more than the text itself: the 20 MB row of 20 M commas is refused
// at its 16,385th field.
TEST(CsvTable, BeyondTheFormatsLimitsRefusedByLine)
{
    struct Case {
        const char* name;
        std::string text;
        std::string message; // empty: read
    };
    const std::string widest = "a" + std::string(kMaxTableColumns - 1, ',') + "b\n";
    const std::string longest(kMaxCsvFieldBytes, 'x');
    const std::vector<Case> cases{
        {"WidestRowRead", "k,v\n" + widest, ""},
        {"OneColumnMore", "k,v\n" + widest + "a" + std::string(kMaxTableColumns, ','),
         "Cannot read file t.csv: the row on line 3 has more than 16,384 columns, the most a spreadsheet has"},
        {"LongestFieldRead", "k,v\n" + longest + ",1\n", ""},
        {"LongerField", "k,v\nred,1\n" + longest + "x,1\n",
         "Cannot read file t.csv: the field that starts on line 3 is longer than 1 MiB, which no spreadsheet cell "
         "holds (at most 32,767 characters)"},
        {"LongerQuotedField", "k,v\n\"" + longest + "\"\"\",1\n",
         "Cannot read file t.csv: the field that starts on line 2 is longer than 1 MiB, which no spreadsheet cell "
         "holds (at most 32,767 characters)"},
        // An unclosed quote in a large file is found within the same bound.
        {"UnclosedQuoteInALargeFile", "k,v\n\"open\n" + std::string(3 * kMaxCsvFieldBytes, 'y'),
         "Cannot read file t.csv: the field that starts on line 2 is longer than 1 MiB, which no spreadsheet cell "
         "holds (at most 32,767 characters)"},
    };
    for (const Case& c : cases) {
        for (const bool whole : {true, false}) {
            try {
                if (whole)
                    readCsv(c.text, ',', "t.csv");
                else
                    TableFile::fromContents(c.text, TableKind::Csv, "t.csv");
                EXPECT_EQ(c.message, "") << c.name;
            } catch (const TableError& error) {
                EXPECT_EQ(error.what(), c.message) << c.name;
            }
        }
    }
}

struct LayoutCase {
    const char* name;
    std::string text;
    char delimiter;
    std::size_t start;
    bool split;
};

class CsvLayouts : public testing::TestWithParam<LayoutCase> {};

TEST_P(CsvLayouts, SepLineAndUnsplitText)
{
    const LayoutCase& c = GetParam();
    const CsvLayout layout = csvLayout(c.text);
    EXPECT_EQ(layout.delimiter, c.delimiter);
    EXPECT_EQ(layout.start, c.start);
    EXPECT_EQ(layout.split, c.split);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CsvLayouts,
    testing::Values(LayoutCase{"SepSemicolon", "sep=;\nKeyword;Vol\nred, shoes;1\n", ';', 6, true},
                    LayoutCase{"SepCrLf", "sep=,\r\nshoes\r\n", ',', 7, true},
                    LayoutCase{"SepTab", "sep=\t\nKeyword\tVol\n", '\t', 6, true},
                    LayoutCase{"SepAlone", "sep=|", '|', 5, true},
                    LayoutCase{"SepWithMoreIsARow", "sep=ab\nx,y\n", ',', 0, true},
                    LayoutCase{"OneColumnListIsSplitAsItIs", "shoes\nboots\nt-shirt\n", ',', 0, true},
                    LayoutCase{"PipesSplitByNoCandidate", "Keyword|Vol\nred shoes|10\nblue boots|20\n", ',', 0, false}),
    [](const testing::TestParamInfo<LayoutCase>& row) { return std::string(row.param.name); });

// Messages count lines as the file has them, the sep= line among them.
TEST(CsvTable, SepLineIsNoRowButALine)
{
    const TableFile file = TableFile::fromContents("sep=;\nKeyword;Vol\nred;1\n", TableKind::Csv, "t.csv");
    EXPECT_EQ(file.columns().columns.size(), 2u);
    EXPECT_EQ(file.values(file.columns(), 0).text(), "red");
    EXPECT_TRUE(file.notes().empty());
    try {
        TableFile::fromContents("sep=;\nKeyword;Vol\n\"open;1\n", TableKind::Csv, "t.csv");
        FAIL() << "no error";
    } catch (const TableError& error) {
        EXPECT_STREQ(error.what(), "Cannot read file t.csv: the quoted field that starts on line 3 has no closing quote");
    }
    const TableFile pipes = TableFile::fromContents("a|b\nc|d\n", TableKind::Csv, "t.csv");
    EXPECT_EQ(pipes.notes(), (std::vector<std::string>{"no delimiter found; read as one column"}));
}

// A stop asked between stretches of rows ends every step of a CSV read.
TEST(CsvTable, AStopEndsTheRead)
{
    std::string text = "Keyword,Volume\n";
    for (int i = 0; i < 50000; ++i)
        text += "kw " + std::to_string(i) + "," + std::to_string(i) + "\n";
    const ReadStop now([] { return true; });
    EXPECT_THROW(TableFile::fromContents(text, TableKind::Csv, "t.csv", {}, now), TableReadStopped);
    EXPECT_THROW(readTable(text, TableKind::Csv, "t.csv", {}, now), TableReadStopped);
    const TableFile file = TableFile::fromContents(text, TableKind::Csv, "t.csv");
    int asked = 0;
    const ReadStop later([&asked] { return ++asked > 3; });
    EXPECT_THROW(file.values(file.columns(), 0, later), TableReadStopped);
    EXPECT_EQ(file.values(file.columns(), 0).lines.count(), 50000);
}

} // namespace
} // namespace quorlen
