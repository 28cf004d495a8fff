// Reading one column of a table of 10^6 rows, beside reading the same
// keywords as a plain list (one per line): CSV should keep at least half the
// list's speed, a workbook finish in a few seconds. Each case runs the whole
// way a front end goes: contents to table, columns, the keyword column's
// lines.

#include "bench_cases.h"
#include "engine/lists/keyword_lines.h"
#include "tables/table_columns.h"
#include "tables/table_file.h"

#include <benchmark/benchmark.h>
#include <zip.h>

#include <time.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorlen::bench {
namespace {

constexpr int kRows = 1'000'000;

const std::vector<std::string>& rowKeywords()
{
    static const std::vector<std::string> words = keywords(kRows, 29u);
    return words;
}

std::string textList()
{
    std::string text;
    for (const std::string& k : rowKeywords())
        text.append(k).push_back('\n');
    return text;
}

// A keyword planner's columns: the keyword, a currency, a search volume.
std::string csvText(char delimiter, bool quoted)
{
    std::string text = std::string("Keyword") + delimiter + "Currency" + delimiter + "Avg. monthly searches\r\n";
    int volume = 10;
    for (const std::string& k : rowKeywords()) {
        text.append(quoted ? "\"" : "").append(k).append(quoted ? "\"" : "");
        text.append(1, delimiter).append("EUR").append(1, delimiter).append(std::to_string(volume)).append("\r\n");
        volume = volume * 7 % 100000 + 10;
    }
    return text;
}

std::string xmlEscaped(std::string_view text)
{
    std::string out;
    for (const char c : text) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else
            out += c;
    }
    return out;
}

// An .xlsx of the same rows: strings shared (as spreadsheet programs write
// them) or inline (as openpyxl and XlsxWriter's constant-memory mode do).
std::vector<std::pair<std::string, std::string>> xlsxMembers(bool shared)
{
    const std::string ns = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const auto cell = [&](std::string& out, const std::string& ref, std::string_view text, std::size_t index) {
        if (shared)
            out.append("<c r=\"").append(ref).append("\" t=\"s\"><v>").append(std::to_string(index)).append("</v></c>");
        else
            out.append("<c r=\"").append(ref).append("\" t=\"inlineStr\"><is><t>").append(xmlEscaped(text)).append(
                "</t></is></c>");
    };
    std::string sheet = "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    std::string strings = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    std::size_t next = 0;
    const auto row = [&](std::size_t r, std::string_view a, std::string_view b, std::string_view c, bool number) {
        const std::string n = std::to_string(r);
        sheet.append("<row r=\"").append(n).append("\">");
        const std::pair<const char*, std::string_view> texts[] = {{"A", a}, {"B", b}};
        for (const auto& [column, s] : texts) {
            cell(sheet, column + n, s, next++);
            strings.append("<si><t>").append(xmlEscaped(s)).append("</t></si>");
        }
        if (number)
            sheet.append("<c r=\"C").append(n).append("\"><v>").append(c).append("</v></c>");
        else {
            cell(sheet, "C" + n, c, next++);
            strings.append("<si><t>").append(c).append("</t></si>");
        }
        sheet.append("</row>");
    };
    row(1, "Keyword", "Currency", "Avg. monthly searches", false);
    std::size_t r = 2;
    for (const std::string& k : rowKeywords()) {
        row(r, k, "EUR", std::to_string(r * 7 % 100000), true);
        ++r;
    }
    sheet.append("</sheetData></worksheet>");
    strings.append("</sst>");

    std::vector<std::pair<std::string, std::string>> members{
        {"_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                        "<Relationship Id=\"rId1\" Type=\"" + ns + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
                        "</Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns:r=\"" + ns + "\"><sheets><sheet name=\"Keywords\" sheetId=\"1\" "
                            "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"" + ns + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
         "<Relationship Id=\"rId2\" Type=\"" + ns + "/sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", std::move(sheet)}};
    if (shared)
        members.emplace_back("xl/sharedStrings.xml", std::move(strings));
    return members;
}

// An .ods of the same rows, as a spreadsheet program writes it: shown text
// in text:p, trailing empty cells repeated.
std::vector<std::pair<std::string, std::string>> odsMembers()
{
    std::string content = "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                          "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body>"
                          "<office:spreadsheet><table:table table:name=\"Keywords\">";
    const auto row = [&](std::string_view a, std::string_view b, std::string_view c) {
        content.append("<table:table-row>");
        for (const std::string_view s : {a, b, c})
            content.append("<table:table-cell office:value-type=\"string\"><text:p>").append(xmlEscaped(s)).append(
                "</text:p></table:table-cell>");
        content.append("<table:table-cell table:number-columns-repeated=\"1021\"/></table:table-row>");
    };
    row("Keyword", "Currency", "Avg. monthly searches");
    std::size_t r = 2;
    for (const std::string& k : rowKeywords()) {
        row(k, "EUR", std::to_string(r * 7 % 100000));
        ++r;
    }
    content.append("</table:table></office:spreadsheet></office:body></office:document-content>");
    return {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"}, {"content.xml", std::move(content)}};
}

void writeZip(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        throw std::runtime_error("cannot create " + path);
    for (const auto& [name, text] : members) {
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        if (source == nullptr || zip_file_add(archive, name.c_str(), source, 0) < 0) {
            zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("cannot add " + name);
        }
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("cannot write " + path);
    }
}

ColumnValues keywordColumn(const TableFile& file)
{
    const TableColumns columns = file.columns();
    return file.values(columns, columns.keywordColumn.value());
}

void finish(benchmark::State& state, std::int32_t lines, std::size_t bytes)
{
    if (lines != kRows)
        state.SkipWithError("wrong number of keywords");
    state.SetItemsProcessed(std::int64_t{kRows} * state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

void BM_TextList(benchmark::State& state)
{
    const std::string text = textList();
    std::int32_t lines = 0;
    for (auto _ : state)
        lines = keywordLines(text).count();
    finish(state, lines, text.size());
}

void BM_CsvColumn(benchmark::State& state, TableKind kind, char delimiter, bool quoted)
{
    const std::string text = csvText(delimiter, quoted);
    std::int32_t lines = 0;
    for (auto _ : state) {
        // The contents are the caller's to give; copying them is not timed.
        state.PauseTiming();
        std::string contents = text;
        state.ResumeTiming();
        lines = keywordColumn(TableFile::fromContents(std::move(contents), kind, "bench.csv")).lines.count();
    }
    finish(state, lines, text.size());
}

double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The CSV column and the keyword list read one after the other in every
// iteration, in turns, on this thread's processor time: on a machine shared with other
// work their ratio holds still where each figure alone drifts. speed_ratio is
// the median of the list's time over the CSV's (1 is as fast as the list).
void BM_CsvToListRatio(benchmark::State& state)
{
    const std::string listText = textList();
    const std::string text = csvText(',', false);
    std::vector<double> ratios;
    double listTime = 0;
    double csvTime = 0;
    bool listFirst = true;
    for (auto _ : state) {
        std::string contents = text;
        double list = 0;
        double csv = 0;
        // Each goes first in every other iteration, so that neither always
        // finds the memory the other just gave back.
        for (int turn = 0; turn < 2; ++turn) {
            const double start = threadSeconds();
            if ((turn == 0) == listFirst) {
                benchmark::DoNotOptimize(keywordLines(listText).count());
                list = threadSeconds() - start;
            } else {
                benchmark::DoNotOptimize(
                    keywordColumn(TableFile::fromContents(std::move(contents), TableKind::Csv, "b.csv")).lines.count());
                csv = threadSeconds() - start;
            }
        }
        listFirst = !listFirst;
        listTime += list;
        csvTime += csv;
        ratios.push_back(list / csv);
    }
    std::sort(ratios.begin(), ratios.end());
    state.counters["list_ms"] = 1e3 * listTime / static_cast<double>(state.iterations());
    state.counters["csv_ms"] = 1e3 * csvTime / static_cast<double>(state.iterations());
    state.counters["speed_ratio"] = ratios[ratios.size() / 2];
}

void BM_WorkbookColumn(benchmark::State& state, TableKind kind, bool shared)
{
    const std::string path = benchDir() + (kind == TableKind::Xlsx ? "/quorlen-tables-bench.xlsx"
                                                                     : "/quorlen-tables-bench.ods");
    writeZip(path, kind == TableKind::Xlsx ? xlsxMembers(shared) : odsMembers());
    const auto bytes = std::filesystem::file_size(path);
    std::int32_t lines = 0;
    for (auto _ : state)
        lines = keywordColumn(TableFile::openWorkbook(path, kind)).lines.count();
    std::filesystem::remove(path);
    finish(state, lines, static_cast<std::size_t>(bytes));
}

void registerAll()
{
    const auto timed = [](benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->UseRealTime(); };
    timed(benchmark::RegisterBenchmark("BM_TextList", BM_TextList));
    timed(benchmark::RegisterBenchmark("BM_CsvColumn/Comma", BM_CsvColumn, TableKind::Csv, ',', false));
    timed(benchmark::RegisterBenchmark("BM_CsvColumn/CommaQuoted", BM_CsvColumn, TableKind::Csv, ',', true));
    timed(benchmark::RegisterBenchmark("BM_CsvColumn/Semicolon", BM_CsvColumn, TableKind::Csv, ';', false));
    timed(benchmark::RegisterBenchmark("BM_CsvColumn/Tsv", BM_CsvColumn, TableKind::Tsv, '\t', false));
    benchmark::RegisterBenchmark("BM_CsvToListRatio", BM_CsvToListRatio)->Iterations(30)->Unit(benchmark::kMillisecond);
    timed(benchmark::RegisterBenchmark("BM_WorkbookColumn/XlsxShared", BM_WorkbookColumn, TableKind::Xlsx, true)
              ->Iterations(3));
    timed(benchmark::RegisterBenchmark("BM_WorkbookColumn/XlsxInline", BM_WorkbookColumn, TableKind::Xlsx, false)
              ->Iterations(3));
    timed(benchmark::RegisterBenchmark("BM_WorkbookColumn/Ods", BM_WorkbookColumn, TableKind::Ods, true)
              ->Iterations(3));
}

} // namespace
} // namespace quorlen::bench

int main(int argc, char** argv)
{
    quorlen::bench::registerAll();
    return quorlen::bench::runBenchmarks(argc, argv);
}
