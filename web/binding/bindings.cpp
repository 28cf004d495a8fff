// The engine and tables as the page's worker sees them (embind). Every
// figure, rule and message the page shows comes from here; a failure
// reaches JavaScript as an Error with the engine's message.
#include "engine/core/engine_error.h"
#include "engine/figures/results_estimate.h"
#include "page_figures.h"
#include "page_lists.h"
#include "page_run.h"
#include "page_tables.h"
#include "tables/copied_cells.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <exception>
#include <string>

namespace quorlen::web {

namespace {

using emscripten::val;

constexpr std::size_t kBlockBytes = std::size_t{1} << 20;

[[noreturn]] void throwToPage(const std::string& message)
{
    val::global("Error").new_(val(message)).throw_();
}

// Calls f, turning any exception into a JavaScript Error.
template <typename F>
auto guarded(F&& f) -> decltype(f())
{
    std::string message;
    try {
        return f();
    } catch (const std::bad_alloc&) {
        message = "not enough memory";
    } catch (const std::exception& e) {
        message = e.what();
    }
    throwToPage(message);
}

val stringsOf(const std::vector<std::string>& texts)
{
    val array = val::array();
    for (const std::string& t : texts)
        array.call<void>("push", val(t));
    return array;
}

std::size_t columnIndex(int column)
{
    if (column < 0 || static_cast<std::size_t>(column) >= kMaxColumns)
        throwToPage("no column " + std::to_string(column));
    return static_cast<std::size_t>(column);
}

val setText(PageLists& lists, int column, const std::string& bytes)
{
    const std::size_t k = columnIndex(column);
    return guarded([&] { return stringsOf(lists.setText(k, bytes)); });
}

// A file loaded into a column: its bytes as they are, the notes and a
// failure naming the file.
val loadFile(PageLists& lists, int column, const std::string& bytes, const std::string& name)
{
    const std::size_t k = columnIndex(column);
    return guarded([&] {
        std::vector<std::string> notes;
        try {
            notes = lists.setText(k, bytes);
        } catch (const EngineError& e) {
            throw EngineError("Cannot read file " + name + ": " + e.what());
        }
        for (std::string& note : notes)
            note.insert(0, name + ": ");
        return stringsOf(notes);
    });
}

// A column's lines as a text box shows them: joined by LF.
std::string columnText(const PageLists& lists, int column)
{
    const PaddedLines& lines = lists.lines(columnIndex(column));
    std::string text;
    for (std::int32_t i = 0; i < lines.count(); ++i) {
        if (i > 0)
            text += '\n';
        text += lines.line(i);
    }
    return text;
}

// One tidy entry on a column: trim, lower, unique, platform-unique or
// notation. Returns the column's new text and what the rule changed.
val tidy(PageLists& lists, int column, const std::string& rule)
{
    const std::size_t k = columnIndex(column);
    TidyRules rules;
    rules.trim = rule == "trim";
    rules.lower = rule == "lower";
    rules.unique = rule == "unique";
    rules.platformUnique = rule == "platform-unique";
    rules.notation = rule == "notation";
    if (!rules.any())
        throwToPage("no tidy rule " + rule);
    const TidyCounts counts = guarded([&] { return lists.tidy(k, rules); });
    val answer = val::object();
    answer.set("text", val(columnText(lists, column)));
    answer.set("trimmed", val(static_cast<double>(counts.trimmed)));
    answer.set("lowered", val(static_cast<double>(counts.lowered)));
    answer.set("dropped", val(static_cast<double>(counts.dropped)));
    answer.set("unmarked", val(static_cast<double>(counts.unmarked)));
    return answer;
}

void setUsed(PageLists& lists, int column, bool used)
{
    lists.setUsed(columnIndex(column), used);
}

int lineCount(const PageLists& lists, int column)
{
    return lists.lineCount(columnIndex(column));
}

std::string resultsText(const PageLists& lists)
{
    return resultsCaption(lists.effectiveCounts(), ".");
}

PageRun* newRun(const PageLists& lists, const RunChoices& choices, const std::string& output)
{
    return guarded([&] { return std::make_unique<PageRun>(lists, choices, output, kBlockBytes).release(); });
}

val nextBlock(PageRun& run)
{
    const std::span<const char> bytes = guarded([&] { return run.next(); });
    return val(emscripten::typed_memory_view(bytes.size(), reinterpret_cast<const unsigned char*>(bytes.data())));
}

std::string totalRows(const PageRun& run) { return run.totalRows().toString(); }
std::string totalBytes(const PageRun& run) { return run.totalBytes().toString(); }
double fileCount(const PageRun& run) { return static_cast<double>(run.fileCount()); }
std::string fileName(const PageRun& run, double n) { return run.fileName(static_cast<std::uint64_t>(n)); }
double blockFile(const PageRun& run) { return static_cast<double>(run.blockFile()); }
std::string rowsBeforeBlock(const PageRun& run) { return run.rowsBeforeBlock().toString(); }
std::string rowsHanded(const PageRun& run) { return run.rowsHanded().toString(); }

// The figures the export choices show, counts as decimal strings.
val figures(const PageLists& lists, const RunChoices& choices, const std::string& output)
{
    const PageFigures f = guarded([&] { return pageFigures(lists, choices, output, 5); });
    val answer = val::object();
    answer.set("rows", val(f.rows.toString()));
    answer.set("bytes", val(f.bytes.toString()));
    answer.set("files", val(static_cast<double>(f.files)));
    answer.set("over80Chars", val(f.limits.over80Chars.toString()));
    answer.set("over10Words", val(f.limits.over10Words.toString()));
    answer.set("overGoogle", val(f.limits.overGoogle.toString()));
    answer.set("over100Chars", val(f.limits.over100Chars.toString()));
    answer.set("refusedByGoogle", val(f.limits.refusedByGoogle.toString()));
    answer.set("breakingAny", val(f.breakingAny.toString()));
    if (f.adGroups) {
        val groups = val::object();
        groups.set("adGroups", val(f.adGroups->adGroups.toString()));
        groups.set("overLimit", val(f.adGroups->overLimit.toString()));
        groups.set("largest", val(f.adGroups->largest.toString()));
        groups.set("pastLimit", val(f.adGroups->pastLimit.toString()));
        groups.set("keywordsPerAdGroup", val(kKeywordsPerAdGroup));
        answer.set("adGroups", groups);
    } else {
        answer.set("adGroups", val::null());
    }
    answer.set("notes", stringsOf(f.notes));
    answer.set("preview", val(f.preview));
    return answer;
}

// Cells copied from a spreadsheet as columns: [{text, emptyCells}], or
// null when the text holds no tab (one column, which a plain paste takes).
val copiedColumns(const std::string& text)
{
    if (!holdsCopiedCells(text))
        return val::null();
    const std::vector<ColumnValues> columns = guarded([&] { return copiedCellColumns(text); });
    val list = val::array();
    for (const ColumnValues& column : columns) {
        val item = val::object();
        item.set("text", val(column.text()));
        item.set("emptyCells", val(static_cast<double>(column.emptyCells)));
        list.call<void>("push", item);
    }
    return list;
}

PageTable* newTable(const std::string& bytes, const std::string& name)
{
    return guarded([&] { return std::make_unique<PageTable>(bytes, name).release(); });
}

val tableNotes(const PageTable& table)
{
    return stringsOf(table.notes());
}

// The columns to choose from: [{header, preview}], the keyword column's
// guess (-1 for none) and the header row's place.
val tableColumns(const PageTable& table, bool firstRowHoldsNames)
{
    const TableColumns columns = guarded([&] { return table.columns(firstRowHoldsNames); });
    val list = val::array();
    for (std::size_t k = 0; k < columns.columns.size(); ++k) {
        val column = val::object();
        column.set("header", val(columns.columns[k].header));
        column.set("name", val(columnName(columns, k)));
        column.set("preview", stringsOf(columns.columns[k].preview));
        list.call<void>("push", column);
    }
    val answer = val::object();
    answer.set("columns", list);
    answer.set("keywordColumn", columns.keywordColumn ? static_cast<double>(*columns.keywordColumn) : -1.0);
    answer.set("headerRow", static_cast<double>(columns.headerRow));
    return answer;
}

val tableColumn(const PageTable& table, bool firstRowHoldsNames, int column)
{
    if (column < 0)
        throwToPage("no column " + std::to_string(column));
    const PageTable::Column read =
        guarded([&] { return table.column(firstRowHoldsNames, static_cast<std::size_t>(column)); });
    val answer = val::object();
    answer.set("text", val(read.text));
    answer.set("note", val(read.note));
    return answer;
}

} // namespace

EMSCRIPTEN_BINDINGS(quorlen_page)
{
    using namespace emscripten;
    value_object<RunChoices>("RunChoices")
        .field("format", &RunChoices::format)
        .field("matches", &RunChoices::matches)
        .field("negative", &RunChoices::negative)
        .field("campaign", &RunChoices::campaign)
        .field("campaignColumn", &RunChoices::campaignColumn)
        .field("adGroup", &RunChoices::adGroup)
        .field("adGroupColumn", &RunChoices::adGroupColumn)
        .field("namesOnly", &RunChoices::namesOnly)
        .field("bid", &RunChoices::bid)
        .field("finalUrl", &RunChoices::finalUrl)
        .field("status", &RunChoices::status)
        .field("header", &RunChoices::header)
        .field("adGroupRecords", &RunChoices::adGroupRecords)
        .field("allOrders", &RunChoices::allOrders)
        .field("separator", &RunChoices::separator)
        .field("prefix", &RunChoices::prefix)
        .field("suffix", &RunChoices::suffix)
        .field("lfEnds", &RunChoices::lfEnds)
        .field("splitRows", &RunChoices::splitRows)
        .field("overfullAnyway", &RunChoices::overfullAnyway);

    class_<PageLists>("Lists")
        .constructor<>()
        .function("setText", &setText)
        .function("loadFile", &loadFile)
        .function("text", &columnText)
        .function("setUsed", &setUsed)
        .function("tidy", &tidy)
        .function("lineCount", &lineCount)
        .function("resultsText", &resultsText);

    class_<PageRun>("Run")
        .constructor(&newRun, allow_raw_pointers())
        .function("next", &nextBlock)
        .function("totalRows", &totalRows)
        .function("totalBytes", &totalBytes)
        .function("fileCount", &fileCount)
        .function("fileName", &fileName)
        .function("blockFile", &blockFile)
        .function("rowsBeforeBlock", &rowsBeforeBlock)
        .function("rowsHanded", &rowsHanded)
        .function("doneText", &PageRun::doneText);

    class_<PageTable>("Table")
        .constructor(&newTable, allow_raw_pointers())
        .function("notes", &tableNotes)
        .function("columns", &tableColumns)
        .function("column", &tableColumn);
    function("isTableName", &isTableName);
    function("figures", &figures);
    function("copiedColumns", &copiedColumns);
}

} // namespace quorlen::web
