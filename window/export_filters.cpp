#include "export_filters.h"

#include <QEvent>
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

// Keeps a dialog's default suffix on its selected entry's. The dialog tells
// when the user picks an entry, not when the program selects one, so the
// suffix is also set each time the dialog is shown.
class SuffixFollower final : public QObject {
public:
    explicit SuffixFollower(QFileDialog& dialog) : QObject(&dialog), dialog_(dialog)
    {
        follow(dialog.selectedNameFilter());
        dialog.installEventFilter(this);
        connect(&dialog, &QFileDialog::filterSelected, this, &SuffixFollower::follow);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            follow(dialog_.selectedNameFilter());
        return false;
    }

private:
    void follow(const QString& filter) { dialog_.setDefaultSuffix(suffixOf(filter)); }

    QFileDialog& dialog_;
};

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
    new SuffixFollower(dialog);
}

} // namespace quorlen
