#include "export_dialog.h"

#include "ansi_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

// The export dialog's choices: what each leaves open, and the choices and
// the format they make.

namespace quorlen {

namespace {

// The column (among those that take part) a source box names, if any.
std::optional<std::size_t> columnOf(const QComboBox& source)
{
    if (source.currentIndex() <= 0)
        return std::nullopt;
    return static_cast<std::size_t>(source.currentIndex() - 1);
}

std::optional<KeywordStatus> statusOf(const QComboBox& box)
{
    const QVariant status = box.currentData();
    if (!status.isValid())
        return std::nullopt;
    return static_cast<KeywordStatus>(status.toInt());
}

} // namespace

void ExportDialog::followChoices()
{
    const bool file = format_ != FileFormat::Lines;
    // Negative keywords take no bid, final URL or status.
    const bool values = file && !negative_->isChecked();
    const auto open = [&](QWidget* field, bool enabled) {
        field->setEnabled(enabled);
        fields_->labelForField(field)->setEnabled(enabled);
    };
    open(campaignSource_, file);
    open(campaign_, file && campaignSource_->currentIndex() == 0);
    open(adGroupSource_, file);
    open(adGroup_, file && adGroupSource_->currentIndex() == 0);
    namesOnly_->setEnabled(file && (campaignSource_->currentIndex() > 0 || adGroupSource_->currentIndex() > 0));
    for (QWidget* field : {static_cast<QWidget*>(bid_), static_cast<QWidget*>(finalUrl_), static_cast<QWidget*>(status_)})
        open(field, values);
    rowsPerFile_->setEnabled(split_->isChecked());
    rowsPerFileLabel_->setEnabled(split_->isChecked());
}

std::size_t ExportDialog::matchCount() const
{
    const QCheckBox* const boxes[] = {broad_, phrase_, exact_};
    return static_cast<std::size_t>(
        std::count_if(std::begin(boxes), std::end(boxes), [](const QCheckBox* box) { return box->isChecked(); }));
}

std::uint64_t ExportDialog::orderCount() const
{
    // Columns that only name keep their place: only the others change order.
    return everyOrder_->isChecked() ? columnOrderCount(columns_.lines.size(), namingOnlyPositions(rowFormat())) : 1;
}

ColumnOrders ExportDialog::orders() const
{
    return orderCount() > 1 ? ColumnOrders::All : ColumnOrders::Given;
}

ExportChoices ExportDialog::choices() const
{
    ExportChoices choices;
    choices.broad = broad_->isChecked();
    choices.phrase = phrase_->isChecked();
    choices.exact = exact_->isChecked();
    choices.negative = negative_->isChecked();
    choices.everyOrder = everyOrder_->isChecked();
    choices.campaign = campaign_->text();
    if (const auto column = columnOf(*campaignSource_))
        choices.campaignSlot = columns_.slots[*column];
    choices.adGroup = adGroup_->text();
    if (const auto column = columnOf(*adGroupSource_))
        choices.adGroupSlot = columns_.slots[*column];
    choices.namesOnly = namesOnly_->isChecked();
    choices.bid = bid_->text();
    choices.finalUrl = finalUrl_->text();
    choices.status = statusOf(*status_);
    choices.createAdGroups = createAdGroups_->isChecked();
    choices.split = split_->isChecked();
    choices.rowsPerFile = static_cast<std::uint64_t>(rowsPerFile_->value());
    return choices;
}

RowFormat ExportDialog::rowFormat() const
{
    RowFormat format;
    format.file = format_;
    const std::pair<QCheckBox*, MatchType> types[] = {
        {broad_, MatchType::Broad}, {phrase_, MatchType::Phrase}, {exact_, MatchType::Exact}};
    for (const auto& [box, type] : types) {
        if (box->isChecked())
            format.matches.push_back(type);
    }
    format.negative = negative_->isChecked();
    if (format_ == FileFormat::Lines)
        return format;
    format.campaignColumn = columnOf(*campaignSource_);
    if (!format.campaignColumn)
        format.campaign = bytesOfText(campaign_->text());
    format.adGroupColumn = columnOf(*adGroupSource_);
    if (!format.adGroupColumn)
        format.adGroup = bytesOfText(adGroup_->text());
    format.campaignNamesOnly = namesOnly_->isChecked() && format.campaignColumn;
    format.adGroupNamesOnly = namesOnly_->isChecked() && format.adGroupColumn;
    if (!format.negative) {
        // A blank is never part of an amount or an address.
        format.bid = bytesOfText(bid_->text().trimmed());
        format.finalUrl = bytesOfText(finalUrl_->text().trimmed());
        format.status = statusOf(*status_);
    }
    if (format_ == FileFormat::MicrosoftAds)
        format.createAdGroups = createAdGroups_->isChecked();
    return format;
}

} // namespace quorlen
