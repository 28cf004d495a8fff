#include "tables/cell_number.h"
#include "tables/table_error.h"
#include "tables/table_file.h"
#include "tables/xlsx_parts.h"
#include "tables/xlsx_strings.h"
#include "tables/xlsx_table.h"
#include "tables/ods_table.h"
#include "tables/zip_archive.h"
#include "tests/tables/zip_test_support.h"
#include "tests/tables/error_of.h"
#include "tests/tables/table_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlen {
namespace {

using test::errorOf;
using test::Rows;
using test::rowsOf;

Rows xlsxRows(const std::string& rows, const std::string& sharedStrings = {})
{
    return rowsOf(readTable(test::zipBytes(test::xlsxMembers({{"S", test::sheetXml(rows)}}, sharedStrings)),
                            TableKind::Xlsx, "b.xlsx"));
}

TEST(NumberText, ShortestFormThatReadsBack)
{
    const std::pair<const char*, const char*> cases[] = {
        {"1000", "1000"},       {"10.0", "10"},         {"1.0E+3", "1000"},        {"0.1", "0.1"},
        {"-2.5", "-2.5"},       {"3.0000000000000004", "3.0000000000000004"},      {"0.30000000000000004", "0.30000000000000004"},
        {"1E+20", "1E+20"},     {"1e20", "1E+20"},      {"123456789012345", "123456789012345"},
        {"1234567890123456789", "1.2345678901234568E+18"},                       {"0.0001", "0.0001"},
        {"0.00001", "1E-05"},   {"-0", "0"},            {"0", "0"},                {"45658", "45658"},
        {"abc", "abc"},         {"", ""},               {"1,5", "1,5"}};
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(numberText(stored), shown) << stored;
}

TEST(XlsxText, EscapesOfCharactersXmlCannotHold)
{
    const std::pair<const char*, const char*> cases[] = {
        {"plain", "plain"},
        {"a_x000D_b", "a\rb"},
        {"tab_x0009_", "tab\t"},
        {"_x005F_x000D_", "_x000D_"},
        {"_xD83D__xDE00_", "\xF0\x9F\x98\x80"},
        {"lone_xD83D_", "lone_xD83D_"},
        {"not_x00G1_", "not_x00G1_"},
        {"short_x00_", "short_x00_"},
        {"snake_case_x", "snake_case_x"}};
    std::string scratch;
    for (const auto& [stored, text] : cases)
        EXPECT_EQ(decodeXlsxText(stored, scratch), text) << stored;
}

TEST(XlsxParts, TargetsRelativeToTheirPartOrAbsolute)
{
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"xl/workbook.xml", "worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/workbook.xml", "/xl/worksheets/sheet1.xml", "xl/worksheets/sheet1.xml"},
        {"xl/workbook.xml", "../xl/./sheets/s.xml", "xl/sheets/s.xml"},
        {"", "xl/workbook.xml", "xl/workbook.xml"},
        {"", "/xl/workbook.xml", "xl/workbook.xml"}};
    for (const auto& [source, target, part] : cases)
        EXPECT_EQ(resolvePart(source, target), part) << target;
}

TEST(XlsxParts, ColumnOfACellReference)
{
    const std::pair<const char*, long> cases[] = {{"A1", 0},     {"B7", 1},     {"Z3", 25},  {"AA1", 26},
                                                  {"AB12", 27},  {"XFD1", 16383}, {"XFE1", -1}, {"ZZZZ1", -1},
                                                  {"1", -1},     {"a1", -1}};
    for (const auto& [reference, column] : cases)
        EXPECT_EQ(referenceColumn(reference), column) << reference;
}

TEST(XlsxTable, CellTypesAsTheSheetShowsThem)
{
    const Rows rows = xlsxRows("<row r=\"1\">"
                               "<c r=\"A1\" t=\"s\"><v>1</v></c>"
                               "<c r=\"B1\" t=\"inlineStr\"><is><r><t>in</t></r><r><rPr/><t xml:space=\"preserve\">line </t></r></is></c>"
                               "<c r=\"C1\" t=\"str\"><f>A1</f><v>formula</v></c>"
                               "<c r=\"D1\" t=\"b\"><v>0</v></c>"
                               "<c r=\"E1\" t=\"e\"><v>#N/A</v></c>"
                               "<c r=\"F1\"><v>2.50</v></c>"
                               "<c r=\"G1\" t=\"n\"><v>7</v></c>"
                               "<c r=\"H1\" s=\"3\"/>"
                               "<c r=\"I1\" t=\"s\"><v>0</v></c></row>",
                               "<sst><si><t>first</t></si><si><r><t>rich </t></r><r><t>text</t></r>"
                               "<rPh sb=\"0\" eb=\"1\"><t>phonetic</t></rPh></si></sst>");
    EXPECT_EQ(rows, (Rows{{"rich text", "inline ", "formula", "FALSE", "#N/A", "2.5", "7", "", "first"}}));
}

TEST(XlsxTable, ReferencesPlaceCellsAndMissingOnesAreEmpty)
{
    const Rows rows = xlsxRows("<row r=\"2\"><c r=\"C2\" t=\"inlineStr\"><is><t>c</t></is></c></row>"
                               "<row r=\"5\"><c r=\"A5\"><v>1</v></c><c r=\"D5\"><v>4</v></c></row>"
                               "<row><c><v>1</v></c><c><v>2</v></c><c r=\"E7\"><v>5</v></c><c><v>6</v></c></row>");
    EXPECT_EQ(rows, (Rows{{"", "", "c"}, {"1", "", "", "4"}, {"1", "2", "", "", "5", "6"}}));
}

TEST(XlsxTable, PrefixedElementNamesRead)
{
    const std::string sheet = "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                              "<x:sheetData><x:row><x:c r=\"A1\" t=\"inlineStr\"><x:is><x:t>kw</x:t></x:is></x:c>"
                              "<x:c r=\"B1\"><x:v>3</x:v></x:c></x:row></x:sheetData></x:worksheet>";
    const Table table = readTable(test::zipBytes(test::xlsxMembers({{"S", sheet}})), TableKind::Xlsx, "b.xlsx");
    EXPECT_EQ(rowsOf(table), (Rows{{"kw", "3"}}));
}

TEST(XlsxTable, FirstWorksheetUnlessOneIsNamed)
{
    const std::string bytes = test::zipBytes(test::xlsxMembers(
        {{"Report", test::sheetXml("<row><c t=\"inlineStr\"><is><t>one</t></is></c></row>")},
         {"Second", test::sheetXml("<row><c t=\"inlineStr\"><is><t>two</t></is></c></row>")}}));
    EXPECT_EQ(rowsOf(readTable(bytes, TableKind::Xlsx, "b.xlsx")), (Rows{{"one"}}));
    EXPECT_EQ(rowsOf(readTable(bytes, TableKind::Xlsx, "b.xlsx", "Second")), (Rows{{"two"}}));
    EXPECT_EQ(rowsOf(readTable(bytes, TableKind::Xlsx, "b.xlsx", "second")), (Rows{{"two"}}));
    EXPECT_EQ(errorOf([&] { readTable(bytes, TableKind::Xlsx, "b.xlsx", "Third"); }),
              "b.xlsx has no sheet named Third; its sheets: Report, Second");
}

TEST(XlsxTable, DamageIsNamed)
{
    const auto read = [](const test::Members& members) {
        return errorOf([&] { readTable(test::zipBytes(members), TableKind::Xlsx, "b.xlsx"); });
    };
    EXPECT_EQ(errorOf([] { readTable("Keyword,Volume\n", TableKind::Xlsx, "b.xlsx"); }),
              "Cannot read file b.xlsx: not a zip file (a workbook is one)");
    EXPECT_EQ(errorOf([] { readTable("", TableKind::Xlsx, "b.xlsx"); }), "Cannot read file b.xlsx: it is empty");
    EXPECT_EQ(read({{"a.txt", "x"}}), "Cannot read file b.xlsx: it has no xl/workbook.xml (not a workbook, or a damaged one)");
    EXPECT_EQ(read(test::xlsxMembers({{"S", "<worksheet><sheetData><row></sheetData>"}})),
              "Cannot read file b.xlsx: xl/worksheets/sheet1.xml is damaged: mismatched tag on line 1");
    EXPECT_EQ(read(test::xlsxMembers({{"S", test::sheetXml("<row><c t=\"s\"><v>4</v></c></row>")}}, "<sst><si><t>a</t></si></sst>")),
              "Cannot read file b.xlsx: xl/worksheets/sheet1.xml is damaged: a cell refers to shared string 4 of 1");
    EXPECT_EQ(read(test::xlsxMembers({{"S", test::sheetXml("<row><c r=\"XFE1\"><v>4</v></c></row>")}})),
              "Cannot read file b.xlsx: xl/worksheets/sheet1.xml is damaged: a cell's reference is XFE1");
}

TEST(OdsTable, RepeatsTextAndSkippedCells)
{
    const std::string bytes = test::zipBytes(test::odsMembers(
        "<table:table table:name=\"A\">"
        "<table:table-row table:number-rows-repeated=\"3\"><table:table-cell table:number-columns-repeated=\"2\">"
        "<text:p>x</text:p></table:table-cell><table:table-cell table:number-columns-repeated=\"500\"/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"1000000\"><table:table-cell/></table:table-row>"
        "<table:table-row><table:table-cell table:number-columns-repeated=\"2\"/><table:table-cell office:value-type=\"float\" "
        "office:value=\"0.25\"><text:p>25%</text:p></table:table-cell><table:covered-table-cell/>"
        "<table:table-cell office:value-type=\"boolean\" office:boolean-value=\"true\"/></table:table-row>"
        "</table:table>"));
    EXPECT_EQ(rowsOf(readTable(bytes, TableKind::Ods, "s.ods")),
              (Rows{{"x", "x"}, {"x", "x"}, {"x", "x"}, {"", "", "25%", "", "TRUE"}}));
}

TEST(OdsTable, RepeatsBeyondTheSheetAreRefused)
{
    const std::string bytes = test::zipBytes(test::odsMembers(
        "<table:table table:name=\"A\"><table:table-row><table:table-cell table:number-columns-repeated=\"20000\">"
        "<text:p>x</text:p></table:table-cell></table:table-row></table:table>"));
    EXPECT_EQ(errorOf([&] { readTable(bytes, TableKind::Ods, "s.ods"); }),
              "Cannot read file s.ods: more than 16384 columns");
}

TEST(OdsTable, NamedSheetAndItsAbsence)
{
    const std::string bytes = test::zipBytes(test::odsMembers(
        "<table:table table:name=\"One\"><table:table-row><table:table-cell><text:p>1</text:p></table:table-cell>"
        "</table:table-row></table:table><table:table table:name=\"Two\"><table:table-row><table:table-cell>"
        "<text:p>2</text:p></table:table-cell></table:table-row></table:table>"));
    EXPECT_EQ(rowsOf(readTable(bytes, TableKind::Ods, "s.ods", "TWO")), (Rows{{"2"}}));
    EXPECT_EQ(errorOf([&] { readTable(bytes, TableKind::Ods, "s.ods", "Three"); }),
              "s.ods has no sheet named Three; its sheets: One, Two");
}

TEST(XlsxTable, CellsGoWhereTheirReferencesSayInAnyOrder)
{
    // A cell without a reference follows the one before it in the file.
    EXPECT_EQ(xlsxRows("<row r=\"1\"><c r=\"D1\"><v>3</v></c><c r=\"A1\"><v>1</v></c><c><v>2</v></c></row>"
                       "<row r=\"2\"><c r=\"C2\"><v>6</v></c><c r=\"A2\"><v>4</v></c><c r=\"A2\"><v>5</v></c></row>"),
              (Rows{{"1", "2", "", "3"}, {"5", "", "6"}}));
    // Without row elements the references give the rows.
    EXPECT_EQ(xlsxRows("<c r=\"A1\" t=\"inlineStr\"><is><t>Keyword</t></is></c><c r=\"B1\"><v>1</v></c>"
                       "<c r=\"B2\"><v>2</v></c><c r=\"A2\" t=\"inlineStr\"><is><t>red shoes</t></is></c>"
                       "<c r=\"A4\" t=\"inlineStr\"><is><t>boots</t></is></c>"),
              (Rows{{"Keyword", "1"}, {"red shoes", "2"}, {"boots"}}));
}

TEST(XlsxTable, OnlyTheSheetsOwnElementsAreCells)
{
    const std::string x14 = "http://schemas.microsoft.com/office/spreadsheetml/2009/9/main";
    const Rows rows = xlsxRows("<row><c r=\"A1\" t=\"inlineStr\"><is><t>kw</t></is></c>"
                               "<x14:c xmlns:x14=\"" + x14 + "\" r=\"B1\"><x14:v>9</x14:v></x14:c>"
                               "<extLst><ext uri=\"{1}\"><c r=\"C1\"><v>8</v></c></ext></extLst></row>"
                               "<row><c r=\"A2\" t=\"s\"/><c r=\"B2\" t=\"s\"><v>0</v></c></row>",
                               "<sst><si><t>s</t><rPh><t>ignored</t></rPh></si></sst>");
    EXPECT_EQ(rows, (Rows{{"kw"}, {"", "s"}}));
}

TEST(OdsTable, OnlyWhatTheSheetShowsIsAValue)
{
    const std::string draw = "urn:oasis:names:tc:opendocument:xmlns:drawing:1.0";
    const std::string bytes = test::zipBytes(test::odsMembers(
        "<table:table table:name=\"A\"><table:shapes><draw:frame xmlns:draw=\"" + draw
        + "\"><draw:text-box><text:p>shape</text:p></draw:text-box></draw:frame></table:shapes>"
          "<table:table-row><table:table-cell table:number-columns-spanned=\"2\"><text:p>merged</text:p>"
          "</table:table-cell><table:covered-table-cell><text:p>hidden</text:p></table:covered-table-cell>"
          "<table:table-cell><text:p>a<text:note><text:note-citation>1</text:note-citation><text:note-body>"
          "<text:p>footnote</text:p></text:note-body></text:note>b</text:p><office:annotation><text:p>comment</text:p>"
          "</office:annotation></table:table-cell></table:table-row>"
          "<table:table-row><table:table-cell><table:table table:name=\"inner\"><table:table-row><table:table-cell>"
          "<text:p>nested</text:p></table:table-cell></table:table-row></table:table><text:p>outer</text:p>"
          "</table:table-cell><table:table-cell><text:p>pic<draw:frame xmlns:draw=\"" + draw
        + "\"><draw:text-box><text:p>caption</text:p></draw:text-box></draw:frame></text:p></table:table-cell>"
          "</table:table-row><table:table-row><table:table-cell><text:p>after</text:p></table:table-cell>"
          "</table:table-row></table:table><table:table table:name=\"B\"/>"));
    EXPECT_EQ(rowsOf(readTable(bytes, TableKind::Ods, "s.ods")),
              (Rows{{"merged", "", "ab"}, {"outer", "pic"}, {"after"}}));
    ZipArchive archive = ZipArchive::fromBytes(bytes, "s.ods");
    EXPECT_EQ(odsSheetNames(archive), (std::vector<std::string>{"A", "B"}));
}

} // namespace
} // namespace quorlen
