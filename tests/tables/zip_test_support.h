#pragma once

// Small workbooks written member by member, for cases no program writes on
// request (prefixed names, damaged parts).

#include <unistd.h>
#include <zip.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace quorlen::test {

using Members = std::vector<std::pair<std::string, std::string>>;

// The bytes of a zip archive holding the members; with a password, each
// member encrypted as zip's traditional encryption does it.
inline std::string zipBytes(const Members& members, const char* password = nullptr)
{
    const std::filesystem::path path = std::filesystem::path(testing::TempDir())
                                       / ("quorlen-tables-" + std::to_string(::getpid()) + ".zip");
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error("zip_open failed");
    for (const auto& [name, text] : members) {
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        const zip_int64_t index = source == nullptr ? -1 : zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("zip_file_add failed");
        }
        if (password != nullptr
            && zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_TRAD_PKWARE, password) < 0) {
            zip_discard(archive);
            throw std::runtime_error("zip_file_set_encryption failed");
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("zip_close failed");
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

inline const char* const kRelsNs = "http://schemas.openxmlformats.org/package/2006/relationships";
inline const char* const kDocNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// An .xlsx package around sheet XML: the package and workbook relationships,
// a workbook listing the sheets, and shared strings when given.
inline Members xlsxMembers(const std::vector<std::pair<std::string, std::string>>& sheets,
                           const std::string& sharedStrings = {})
{
    std::string workbook = "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\""
                           + std::string(kDocNs) + "\"><sheets>";
    std::string rels = "<Relationships xmlns=\"" + std::string(kRelsNs) + "\">";
    Members members;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        workbook += "<sheet name=\"" + sheets[i].first + "\" sheetId=\"" + n + "\" r:id=\"rId" + n + "\"/>";
        rels += "<Relationship Id=\"rId" + n + "\" Type=\"" + kDocNs + "/worksheet\" Target=\"worksheets/sheet" + n
                + ".xml\"/>";
        members.emplace_back("xl/worksheets/sheet" + n + ".xml", sheets[i].second);
    }
    if (!sharedStrings.empty()) {
        rels += "<Relationship Id=\"rIdS\" Type=\"" + std::string(kDocNs)
                + "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        members.emplace_back("xl/sharedStrings.xml", sharedStrings);
    }
    members.emplace_back("xl/workbook.xml", workbook + "</sheets></workbook>");
    members.emplace_back("xl/_rels/workbook.xml.rels", rels + "</Relationships>");
    members.emplace_back("_rels/.rels", "<Relationships xmlns=\"" + std::string(kRelsNs)
                                            + "\"><Relationship Id=\"rId1\" Type=\"" + kDocNs
                                            + "/officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>");
    return members;
}

// A worksheet of the given rows' XML.
inline std::string sheetXml(const std::string& rows)
{
    return "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" + rows
           + "</sheetData></worksheet>";
}

// An .ods package around table XML.
inline Members odsMembers(const std::string& tables)
{
    return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
            {"content.xml",
             "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
             "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
             "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
                 + tables + "</office:spreadsheet></office:body></office:document-content>"}};
}

} // namespace quorlen::test
