#include "engine/rows/file_head.h"

#include <string_view>
#include <unordered_set>

namespace quorlen {

namespace {

// A name given once, or each distinct line of the column that names them.
std::vector<std::string_view> namesOf(const std::vector<PaddedLines>& columns, const std::string& name,
                                      const std::optional<std::size_t>& column)
{
    if (!column)
        return {name};
    if (*column >= columns.size())
        throw FormatError("there is no column " + std::to_string(*column + 1) + " to name them");
    std::vector<std::string_view> names;
    std::unordered_set<std::string_view> seen;
    const PaddedLines& lines = columns[*column];
    for (std::int32_t i = 0; i < lines.count(); ++i)
        if (seen.insert(lines.line(i)).second)
            names.push_back(lines.line(i));
    return names;
}

std::string adGroupRecords(const std::vector<PaddedLines>& columns, const RowFormat& format)
{
    std::string records;
    if (format.adGroup.empty() && !format.adGroupColumn)
        return records; // campaign negatives: no ad group to create
    // One column naming both pairs each line with itself.
    if (format.campaignColumn && format.campaignColumn == format.adGroupColumn) {
        for (const std::string_view name : namesOf(columns, format.campaign, format.campaignColumn))
            records += microsoftAdGroupRecord(format, name, name);
        return records;
    }
    const std::vector<std::string_view> groups = namesOf(columns, format.adGroup, format.adGroupColumn);
    for (const std::string_view campaign : namesOf(columns, format.campaign, format.campaignColumn))
        for (const std::string_view group : groups)
            records += microsoftAdGroupRecord(format, campaign, group);
    return records;
}

} // namespace

std::string fileHead(const std::vector<PaddedLines>& columns, const RowFormat& format)
{
    if (writesBareLines(format) || !format.header)
        return {};
    std::string head = rowPieces(format).header;
    if (format.file == FileFormat::MicrosoftAds && format.createAdGroups)
        head += adGroupRecords(columns, format);
    return head;
}

std::string laterFileHead(const RowFormat& format)
{
    RowFormat withoutRecords = format;
    withoutRecords.createAdGroups = false;
    return fileHead({}, withoutRecords);
}

} // namespace quorlen
