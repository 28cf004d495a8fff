#include "export_refusals.h"

#include "engine/rows/refused_text.h"

namespace quorlen {

namespace {

std::optional<std::string> emptyLineIn(const ExportColumns& columns, const std::optional<std::size_t>& column,
                                       const char* what)
{
    if (!column || *column >= columns.lines.size())
        return std::nullopt;
    const PaddedLines& lines = columns.lines[*column];
    for (std::int32_t i = 0; i < lines.count(); ++i) {
        if (lines.line(i).empty())
            return windowColumnNames(columns)[*column] + " line " + std::to_string(i + 1)
                 + " is empty: it cannot name " + what;
    }
    return std::nullopt;
}

} // namespace

std::vector<std::string> windowColumnNames(const ExportColumns& columns)
{
    std::vector<std::string> names;
    for (const std::size_t slot : columns.slots)
        names.push_back("column " + std::to_string(slot + 1));
    return names;
}

std::optional<std::string> emptyNameProblem(const ExportColumns& columns, const RowFormat& format)
{
    if (format.file == FileFormat::Lines)
        return std::nullopt;
    if (auto problem = emptyLineIn(columns, format.campaignColumn, "a campaign"))
        return problem;
    return emptyLineIn(columns, format.adGroupColumn, "an ad group");
}

std::optional<std::string> refusedTextProblem(const ExportColumns& columns, const RowFormat& format,
                                              ColumnOrders orders)
{
    const auto refused = findRefusedText(columns.lines, format, orders);
    if (!refused)
        return std::nullopt;
    // The window states no encoding: a list it read as bytes is mended by
    // saving it as UTF-8.
    return refusalMessage(*refused, windowColumnNames(columns),
                          "remove the match-type notation (the column's menu: Remove match-type notation); "
                          "choose the match types under Match types")
         + (refused->notUtf8 ? "; save the list as UTF-8 and load it again" : "");
}

} // namespace quorlen
