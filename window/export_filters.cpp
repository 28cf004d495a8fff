#include "export_filters.h"

#include <QFileDialog>

#include <array>
#include <utility>

namespace quorlen {

namespace {

struct ExportEntry {
    const char* filter;
    FileFormat format;
    const char* suffix;
};

constexpr std::array kEntries{
    ExportEntry{"Keywords with match types (*.txt)", FileFormat::Lines, "txt"},
    ExportEntry{"Google Ads Editor (*.csv)", FileFormat::GoogleAds, "csv"},
    ExportEntry{"Microsoft Advertising bulk (*.csv)", FileFormat::MicrosoftAds, "csv"},
};

const ExportEntry* entryOf(const QString& nameFilter)
{
    for (const ExportEntry& entry : kEntries) {
        if (nameFilter == QLatin1String(entry.filter))
            return &entry;
    }
    return nullptr;
}

QString suffixOf(const QString& nameFilter)
{
    const ExportEntry* entry = entryOf(nameFilter);
    return QLatin1String(entry ? entry->suffix : "txt");
}

} // namespace

QStringList exportNameFilters()
{
    QStringList filters;
    for (const ExportEntry& entry : kEntries)
        filters << QLatin1String(entry.filter);
    return filters;
}

std::optional<FileFormat> exportFormatOf(const QString& nameFilter)
{
    if (const ExportEntry* entry = entryOf(nameFilter))
        return entry->format;
    return std::nullopt;
}

void followFilterSuffix(QFileDialog& dialog)
{
    dialog.setDefaultSuffix(suffixOf(dialog.selectedNameFilter()));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                     [&dialog](const QString& filter) { dialog.setDefaultSuffix(suffixOf(filter)); });
}

} // namespace quorlen
