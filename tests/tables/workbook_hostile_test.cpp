// Workbooks made to cost time or memory, or to slip text past the reader:
// each is built here from a few lines (compressed, a few kilobytes), never
// kept as a file.
#include "tables/ods_table.h"
#include "tables/read_stop.h"
#include "tables/table_error.h"
#include "tables/table_file.h"
#include "tables/xlsx_table.h"
#include "tables/zip_archive.h"
#include "tests/tables/error_of.h"
#include "tests/tables/table_rows.h"
#include "tests/tables/zip_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace quorlen {
namespace {

using test::errorOf;
using test::Rows;
using test::rowsOf;

std::string xlsxError(const std::string& rows, const std::string& sharedStrings = {})
{
    return errorOf([&] {
        readTable(test::zipBytes(test::xlsxMembers({{"S", test::sheetXml(rows)}}, sharedStrings)), TableKind::Xlsx,
                  "b.xlsx");
    });
}

std::string odsBytes(const std::string& rows)
{
    return test::zipBytes(test::odsMembers("<table:table table:name=\"A\">" + rows + "</table:table>"));
}

std::string odsError(const std::string& rows)
{
    return errorOf([&] { readTable(odsBytes(rows), TableKind::Ods, "s.ods"); });
}

std::string filledCell(const std::string& repeat, const std::string& text = "x")
{
    return "<table:table-cell table:number-columns-repeated=\"" + repeat + "\"><text:p>" + text
           + "</text:p></table:table-cell>";
}

const std::string kSheetPart = "Cannot read file b.xlsx: xl/worksheets/sheet1.xml is damaged: ";
const std::string kContentPart = "Cannot read file s.ods: content.xml is damaged: ";

// One piece of markup of megabytes costs expat the square of its length;
// each is refused once it passes 1 MiB.
TEST(HostileWorkbook, HugeMarkupIsRefused)
{
    const std::string big(3 << 20, ' ');
    const std::string runs[] = {"<!--" + std::string(3 << 20, 'x') + "-->",
                                "<row r=\"1\" spans=\"" + std::string(3 << 20, 'x') + "\"/>",
                                "<row r=\"1\"" + big + "/>", "<?pi " + std::string(3 << 20, 'x') + "?>"};
    for (const std::string& run : runs)
        EXPECT_EQ(xlsxError(run), kSheetPart + "a piece of markup on line 1 runs past 1 MiB (a tag, comment or "
                                               "declaration no spreadsheet writes)")
            << run.substr(0, 10);
    // Text between tags streams: megabytes of it are no piece of markup.
    EXPECT_EQ(xlsxError("<row>" + big + "</row>"), "no error");
}

TEST(HostileWorkbook, AStopEndsTheRead)
{
    std::string rows;
    for (int i = 1; i <= 40000; ++i)
        rows += "<row><c t=\"inlineStr\"><is><t>keyword " + std::to_string(i) + "</t></is></c></row>";
    const std::string bytes = test::zipBytes(test::xlsxMembers({{"S", test::sheetXml(rows)}}));
    int asked = 0;
    const ReadStop stop([&] { return ++asked > 3; });
    ZipArchive archive = ZipArchive::fromBytes(bytes, "b.xlsx");
    EXPECT_THROW(readXlsx(archive, {}, stop), TableReadStopped);
    EXPECT_EQ(asked, 4);
    ZipArchive again = ZipArchive::fromBytes(bytes, "b.xlsx");
    EXPECT_EQ(readXlsx(again, {}).rowCount(), 40000U);
}

TEST(HostileWorkbook, OdsRepeatCountsAreCheckedBeforeTheyCost)
{
    const std::string row = "<table:table-row>";
    const std::string rowEnd = "</table:table-row>";
    const std::string columns = "Cannot read file s.ods: more than 16384 columns";
    const std::string repeats =
        kContentPart + "its repeated rows and cells stand for more than 16777216 cells or 128 MiB of text";
    const std::pair<std::string, std::string> cases[] = {
        {row + filledCell("18446744073709551615") + rowEnd, columns},
        {row + filledCell("99999999999999999999999") + rowEnd, columns},
        {row + filledCell("16384") + filledCell("1") + rowEnd, columns},
        // Empty cells past the last column are no loss, a filled one is.
        {row + "<table:table-cell table:number-columns-repeated=\"18446744073709551615\"/>" + filledCell("1") + rowEnd,
         columns},
        {row + filledCell("16384", "<text:s text:c=\"32000\"/>x") + rowEnd, repeats},
        {"<table:table-row table:number-rows-repeated=\"18446744073709551615\">" + filledCell("1") + rowEnd, repeats},
        {"<table:table-row table:number-rows-repeated=\"1048576\">" + filledCell("100") + rowEnd, repeats},
        {row + filledCell("1", "<text:s text:c=\"4294967296\"/>") + rowEnd,
         kContentPart + "a cell holds more than 1 MiB of text"},
        {row + filledCell("1", std::string(40, ' ') + "<text:s text:c=\"18446744073709551615\"/>") + rowEnd,
         kContentPart + "a cell holds more than 1 MiB of text"}};
    for (const auto& [rows, error] : cases)
        EXPECT_EQ(odsError(rows), error) << rows.substr(0, 120);

    std::string many;
    for (int i = 0; i < 20; ++i)
        many += "<text:p>" + std::string(60000, 'k') + "</text:p>";
    EXPECT_EQ(odsError(row + filledCell("1", "") + "<table:table-cell>" + many + "</table:table-cell>" + rowEnd),
              kContentPart + "a cell holds more than 1 MiB of text");
}

TEST(HostileWorkbook, OdsRepeatsWithinTheBoundsRead)
{
    const Table table = readTable(odsBytes("<table:table-row table:number-rows-repeated=\"1000\">" + filledCell("16")
                                           + "<table:table-cell table:number-columns-repeated=\"16368\"/>"
                                             "</table:table-row>"),
                                  TableKind::Ods, "s.ods");
    EXPECT_EQ(table.rowCount(), 1000U);
    EXPECT_EQ(table.columnCount(), 16U);
}

TEST(HostileWorkbook, XlsxTextIsBoundedWhileItIsRead)
{
    const std::string huge(2 << 20, 'k');
    EXPECT_EQ(xlsxError("<row><c t=\"inlineStr\"><is><t>" + huge + "</t></is></c></row>"),
              kSheetPart + "a cell holds more than 1 MiB of text");
    EXPECT_EQ(xlsxError("<row><c><v>" + huge + "</v></c></row>"), kSheetPart + "a cell holds more than 1 MiB of text");
    // A shared string no cell uses costs no more than one that is used.
    EXPECT_EQ(xlsxError("<row><c t=\"s\"><v>0</v></c></row>",
                        "<sst><si><t>a</t></si><si><t>" + huge + "</t></si></sst>"),
              "Cannot read file b.xlsx: xl/sharedStrings.xml is damaged: a cell holds more than 1 MiB of text");
    // A few bytes of references to one long string: each reference may
    // copy it, but not into more than the sheet's size can justify.
    std::string references;
    for (int row = 1; row <= 70; ++row)
        references += "<row><c t=\"s\"><v>0</v></c></row>";
    EXPECT_EQ(xlsxError(references, "<sst><si><t>" + std::string(1 << 20, 'k') + "</t></si></sst>"),
              kSheetPart + "its cells copy more than 66 MiB of text out of the shared strings, more than a sheet "
                           "of its size uses");
    EXPECT_EQ(xlsxError(references.substr(0, references.size() / 2),
                        "<sst><si><t>" + std::string(1 << 20, 'k') + "</t></si></sst>"),
              "no error");
    EXPECT_EQ(xlsxError("<row><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c></row>"),
              kSheetPart + "a row has more than 16384 columns");
}

TEST(HostileWorkbook, UndefinedEntityIsAnError)
{
    const std::string sheet = "<!DOCTYPE worksheet SYSTEM \"http://example.com/x.dtd\">" +
                              test::sheetXml("<row><c t=\"inlineStr\"><is><t>before&xxe;after</t></is></c></row>");
    EXPECT_EQ(errorOf([&] {
                  readTable(test::zipBytes(test::xlsxMembers({{"S", sheet}})), TableKind::Xlsx, "b.xlsx");
              }),
              kSheetPart + "it uses an entity that is not defined (&xxe;) on line 1");
    EXPECT_EQ(xlsxError("<row><c t=\"inlineStr\"><is><t>before&xxe;after</t></is></c></row>"),
              kSheetPart + "undefined entity on line 1");
}

} // namespace
} // namespace quorlen
