#include "encoding_options.h"

#include "option_errors.h"
#include "table_options.h"
#include "tables/legacy_encoding.h"
#include "tables/table_file.h"

#include <algorithm>

namespace quorlen::cli {

namespace {

bool isWorkbookList(const std::string& name)
{
    const auto kind = name == "-" ? std::nullopt : tableKind(name);
    return kind && isWorkbook(*kind);
}

} // namespace

void EncodingOptions::add(std::string_view value)
{
    const Targeted t = targeted(value);
    const std::string name(t.value);
    if (name.empty())
        throw UsageError("--encoding needs an encoding's name, such as WINDOWS-1252");
    if (!isKnownEncoding(name))
        throw UsageError("--encoding: unknown encoding '" + name + "' ('iconv --list' shows the names)");
    if (t.list)
        byList[*t.list] = name;
    else
        every = name;
}

std::vector<std::optional<std::string>> EncodingOptions::resolve(const std::vector<std::string>& lists) const
{
    if (every && std::all_of(lists.begin(), lists.end(), isWorkbookList))
        throw UsageError("--encoding goes with LISTs read as text: workbooks (.xlsx, .ods) state their own");
    std::vector<std::optional<std::string>> stated;
    for (const std::string& name : lists)
        stated.push_back(isWorkbookList(name) ? std::nullopt : every);
    for (const auto& [list, name] : byList) {
        const std::string option = "--encoding=" + std::to_string(list) + ":" + name;
        if (list > lists.size())
            throw UsageError(option + ": LIST " + std::to_string(list) + " is not given");
        if (isWorkbookList(lists[list - 1]))
            throw UsageError(option + ": LIST " + std::to_string(list) + " (" + lists[list - 1]
                             + ") is a workbook, which states its own encoding");
        stated[list - 1] = name;
    }
    return stated;
}

} // namespace quorlen::cli
