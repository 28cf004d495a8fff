#include "tables/table_file.h"

#include "tables/csv_table.h"
#include "tables/ods_table.h"
#include "tables/sheet_choice.h"
#include "tables/table_error.h"
#include "tables/xlsx_table.h"
#include "tables/zip_archive.h"

#include <limits>
#include <stdexcept>

namespace quorlen {
namespace {

bool endsWithIgnoringCase(std::string_view path, std::string_view tail)
{
    return path.size() >= tail.size() && equalIgnoringCase(path.substr(path.size() - tail.size()), tail);
}

Table readSheet(ZipArchive& archive, TableKind kind, std::string_view sheet, const ReadStop& stop = {})
{
    try {
        return kind == TableKind::Xlsx ? readXlsx(archive, sheet, stop) : readOds(archive, sheet, stop);
    } catch (const std::length_error& tooLarge) {
        throw TableError("Cannot read file " + archive.name() + ": " + tooLarge.what());
    }
}

} // namespace

std::optional<TableKind> tableKind(std::string_view path)
{
    if (endsWithIgnoringCase(path, ".csv"))
        return TableKind::Csv;
    if (endsWithIgnoringCase(path, ".tsv"))
        return TableKind::Tsv;
    if (endsWithIgnoringCase(path, ".xlsx"))
        return TableKind::Xlsx;
    if (endsWithIgnoringCase(path, ".ods"))
        return TableKind::Ods;
    return std::nullopt;
}

bool isTableFile(std::string_view path)
{
    return tableKind(path).has_value();
}

bool isWorkbook(TableKind kind)
{
    return kind == TableKind::Xlsx || kind == TableKind::Ods;
}

Table readTable(std::string_view contents, TableKind kind, const std::string& name, std::string_view sheet,
                const ReadStop& stop)
{
    if (kind == TableKind::Csv)
        return readCsv(contents, csvLayout(contents, stop), name, std::numeric_limits<std::size_t>::max(), stop);
    if (kind == TableKind::Tsv)
        return readCsv(contents, '\t', name, std::numeric_limits<std::size_t>::max(), stop);
    ZipArchive archive = ZipArchive::fromBytes(contents, name);
    return readSheet(archive, kind, sheet);
}

Table readWorkbook(const std::string& path, TableKind kind, std::string_view sheet, const ReadStop& stop)
{
    if (!isWorkbook(kind))
        throw std::invalid_argument("readWorkbook: not a workbook kind");
    ZipArchive archive = ZipArchive::open(path, path);
    return readSheet(archive, kind, sheet, stop);
}

TableFile TableFile::fromContents(std::string contents, TableKind kind, std::string name, std::string_view sheet,
                                  const ReadStop& stop)
{
    if (isWorkbook(kind)) {
        Table table = readTable(contents, kind, name, sheet, stop);
        return TableFile(std::move(name), std::move(table));
    }
    const CsvLayout layout = kind == TableKind::Tsv ? CsvLayout('\t') : csvLayout(contents, stop);
    Table head = readCsv(contents, layout, name, kHeadRows, stop);
    TableFile file(std::move(name), std::move(head));
    file.text_ = std::move(contents);
    file.layout_ = layout;
    if (!layout.split)
        file.notes_.emplace_back("no delimiter found; read as one column");
    return file;
}

TableFile TableFile::openWorkbook(const std::string& path, TableKind kind, std::string_view sheet, const ReadStop& stop)
{
    return TableFile(path, readWorkbook(path, kind, sheet, stop));
}

ColumnValues TableFile::values(const TableColumns& columns, std::size_t column, const ReadStop& stop) const
{
    if (!layout_)
        return columnValues(table_, columns, column);
    return csvColumnValues(text_, *layout_, name_, csvColumn(columns, column), stop);
}

std::vector<std::string> workbookSheets(const std::string& path, TableKind kind, const ReadStop& stop)
{
    if (!isWorkbook(kind))
        throw std::invalid_argument("workbookSheets: not a workbook kind");
    ZipArchive archive = ZipArchive::open(path, path);
    return kind == TableKind::Xlsx ? xlsxSheetNames(archive, stop) : odsSheetNames(archive, stop);
}

} // namespace quorlen
