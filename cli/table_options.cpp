#include "table_options.h"

#include "engine/core/mixed_radix.h"
#include "tables/table_file.h"

#include <algorithm>

namespace quorlen::cli {

Targeted targeted(std::string_view text)
{
    if (text.size() >= 2 && text[1] == ':' && text[0] >= '1' && static_cast<std::size_t>(text[0] - '0') <= kMaxColumns)
        return {static_cast<std::size_t>(text[0] - '0'), text.substr(2)};
    return {std::nullopt, text};
}

namespace {

std::string optionText(const char* option, std::size_t list, const std::string& value)
{
    return std::string("--") + option + "=" + std::to_string(list) + ":" + value;
}

// Why LIST `list` (1-based) cannot take a table option, or nothing.
std::optional<std::string> notForList(const std::vector<std::string>& lists, std::size_t list, bool workbookOnly)
{
    if (list > lists.size())
        return "LIST " + std::to_string(list) + " is not given (" + std::to_string(lists.size())
               + (lists.size() == 1 ? " LIST is)" : " LISTs are)");
    const std::string& name = lists[list - 1];
    const std::string which = "LIST " + std::to_string(list);
    if (name == "-")
        return which + " is standard input, which is read as lines, never as a table";
    const auto kind = tableKind(name);
    if (!kind)
        return which + " (" + name + ") is no table: tables are named .csv, .tsv, .xlsx or .ods";
    if (workbookOnly && !isWorkbook(*kind))
        return which + " (" + name + ") is no workbook: workbooks are named .xlsx or .ods";
    return std::nullopt;
}

} // namespace

void TableOptions::addColumn(std::string_view value)
{
    const Targeted t = targeted(value);
    if (t.value.empty())
        throw TableOptionError("--column needs a column's header or number");
    (t.list ? byList[*t.list] : every).column = std::string(t.value);
}

void TableOptions::addSheet(std::string_view value)
{
    const Targeted t = targeted(value);
    if (t.value.empty())
        throw TableOptionError("--sheet needs a sheet's name");
    (t.list ? byList[*t.list] : every).sheet = std::string(t.value);
}

std::vector<TableChoice> TableOptions::resolve(const std::vector<std::string>& lists) const
{
    const auto any = [&](auto&& test) {
        return std::any_of(lists.begin(), lists.end(), [&](const std::string& name) {
            const auto kind = name == "-" ? std::nullopt : tableKind(name);
            return kind && test(*kind);
        });
    };
    if (every.column && !any([](TableKind) { return true; }))
        throw TableOptionError("--column goes with LISTs that are tables (named .csv, .tsv, .xlsx or .ods)");
    if (every.sheet && !any(isWorkbook))
        throw TableOptionError("--sheet goes with LISTs that are workbooks (named .xlsx or .ods)");

    std::vector<TableChoice> choices(lists.size(), every);
    for (const auto& [list, choice] : byList) {
        if (choice.column) {
            if (const auto why = notForList(lists, list, false))
                throw TableOptionError(optionText("column", list, *choice.column) + ": " + *why);
            choices[list - 1].column = choice.column;
        }
        if (choice.sheet) {
            if (const auto why = notForList(lists, list, true))
                throw TableOptionError(optionText("sheet", list, *choice.sheet) + ": " + *why);
            choices[list - 1].sheet = choice.sheet;
        }
    }
    return choices;
}

} // namespace quorlen::cli
