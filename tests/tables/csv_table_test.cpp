#include "tables/csv_table.h"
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

} // namespace
} // namespace quorlen
