// What a person reads when a workbook is not one, cannot be read as it is,
// or is read after all in an unusual encoding.
#include "tables/table_error.h"
#include "tables/table_file.h"
#include "tests/tables/error_of.h"
#include "tests/tables/table_rows.h"
#include "tests/tables/zip_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace quorlen {
namespace {

using test::errorOf;
using test::Rows;
using test::rowsOf;

std::string readError(const std::string& bytes)
{
    return errorOf([&] { readTable(bytes, TableKind::Xlsx, "b.xlsx"); });
}

const std::string kCompoundFile("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

TEST(WorkbookMessages, FilesThatAreNoWorkbookSayWhatTheyAre)
{
    const std::string workbook = test::zipBytes(
        test::xlsxMembers({{"S", test::sheetXml("<row><c t=\"inlineStr\"><is><t>kw</t></is></c></row>")}}));
    std::string encryptedPackage = kCompoundFile + std::string(600, '\0');
    for (const char c : std::string("EncryptedPackage"))
        encryptedPackage += std::string{c, '\0'};
    const std::pair<std::string, std::string> cases[] = {
        {kCompoundFile + std::string(2000, '\0'), "it is an Excel 97-2003 workbook, which is not read: save it as .xlsx"},
        {kCompoundFile, "it is an Excel 97-2003 workbook, which is not read: save it as .xlsx"},
        {encryptedPackage, "the workbook is password-protected; save it without a password"},
        {workbook.substr(0, workbook.size() / 2), "it is damaged or cut short (its zip directory is missing)"},
        {"", "it is empty"},
        {"Keyword,Volume\n", "not a zip file (a workbook is one)"},
        {test::zipBytes(test::xlsxMembers({{"S", test::sheetXml("")}}), "secret"),
         "the workbook is password-protected; save it without a password"}};
    for (const auto& [bytes, reason] : cases)
        EXPECT_EQ(readError(bytes), "Cannot read file b.xlsx: " + reason) << bytes.size();
}

TEST(WorkbookMessages, FilesOnDiskToo)
{
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) / "quorlen-folder.xlsx";
    std::filesystem::create_directories(folder);
    EXPECT_EQ(errorOf([&] { readWorkbook(folder.string(), TableKind::Xlsx); }),
              "Cannot open file " + folder.string() + ": it is a folder");
    std::filesystem::remove(folder);

    const std::filesystem::path xls = std::filesystem::path(testing::TempDir()) / "quorlen-old.xlsx";
    std::ofstream(xls, std::ios::binary) << kCompoundFile << std::string(1000, '\0');
    EXPECT_EQ(errorOf([&] { workbookSheets(xls.string(), TableKind::Xlsx); }),
              "Cannot read file " + xls.string()
                  + ": it is an Excel 97-2003 workbook, which is not read: save it as .xlsx");
    std::filesystem::remove(xls);
}

TEST(WorkbookMessages, DeclaredEncodingsAreRead)
{
    const std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                               + test::sheetXml("<row><c t=\"inlineStr\"><is><t>Gr\xFC\xDF" "e</t></is></c></row>");
    EXPECT_EQ(rowsOf(readTable(test::zipBytes(test::xlsxMembers({{"S", latin1}})), TableKind::Xlsx, "b.xlsx")),
              (Rows{{"Gr\xC3\xBC\xC3\x9F" "e"}}));
    const std::string windows = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>" + test::sheetXml("");
    EXPECT_EQ(readError(test::zipBytes(test::xlsxMembers({{"S", windows}}))),
              "Cannot read file b.xlsx: xl/worksheets/sheet1.xml is in an encoding that is not read (UTF-8, UTF-16, "
              "ISO-8859-1 and US-ASCII are); save the workbook again");
}

} // namespace
} // namespace quorlen
