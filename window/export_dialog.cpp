#include "export_dialog.h"

#include "busy_cursor.h"
#include "engine/limits/row_limits.h"
#include "export_preview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <vector>

// The export dialog's fields: building them, their layout, tab order and
// names.

namespace quorlen {

namespace {

QString titleOf(FileFormat format)
{
    switch (format) {
    case FileFormat::GoogleAds:
        return QStringLiteral("Export for Google Ads Editor");
    case FileFormat::MicrosoftAds:
        return QStringLiteral("Export for Microsoft Advertising");
    case FileFormat::Lines:
        break;
    }
    return QStringLiteral("Export keywords with match types");
}

QCheckBox* addBox(QWidget& parent, QLayout& layout, const QString& text, bool checked)
{
    auto* box = new QCheckBox(text, &parent);
    box->setChecked(checked);
    layout.addWidget(box);
    return box;
}

// A name typed below, or each row's keyword of a column that takes part.
QComboBox* nameSource(QWidget& parent, const ExportColumns& columns, const std::optional<std::size_t>& lastSlot)
{
    auto* box = new QComboBox(&parent);
    box->addItem(QStringLiteral("The name below"));
    for (std::size_t column = 0; column < columns.slots.size(); ++column) {
        const std::size_t slot = columns.slots[column];
        box->addItem(QStringLiteral("The keywords of column %1").arg(slot + 1));
        if (lastSlot == slot)
            box->setCurrentIndex(static_cast<int>(column) + 1);
    }
    return box;
}

} // namespace

ExportDialog::ExportDialog(FileFormat format, const ExportColumns& columns, const ExportChoices& last, QWidget* parent)
    : QDialog(parent), format_(format), columns_(columns)
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(titleOf(format));
    limitsOf(0, ColumnOrders::Given);
    if (columns.lines.size() > 1)
        limitsOf(0, ColumnOrders::All);
    build(last);
    nameControls();
    describeForAssistiveTechnology();
    refresh();
}

const LimitCounts& ExportDialog::limitsOf(std::uint32_t namingOnly, ColumnOrders orders)
{
    const auto key = std::make_pair(namingOnly, orders);
    if (const auto known = limits_.find(key); known != limits_.end())
        return known->second;
    const BusyCursor busy;
    return limits_[key] = keywordLimitCounts(columns_.lines, LineFormat().separator, orders, namingOnly);
}

void ExportDialog::build(const ExportChoices& last)
{
    buildFields(last);
    buildSplit(last);
    buildFigures();
    preview_ = new QPlainTextEdit(this);
    preview_->setReadOnly(true);
    // Read, scrolled and copied from the keyboard like any text.
    preview_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    preview_->setTabChangesFocus(true);
    preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    const QFontMetrics metrics(preview_->font());
    const int lines = static_cast<int>(kPreviewRows) + 3;
    preview_->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('M')) * 64,
                             metrics.lineSpacing() * lines + 4 * preview_->frameWidth()
                                 + static_cast<int>(2 * preview_->document()->documentMargin()));
    previewLabel_ = new QLabel(QStringLiteral("Pre&view of the file's first rows:"), this);
    previewLabel_->setBuddy(preview_);
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #B00020"));
    problem_->hide();

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons_, &QDialogButtonBox::accepted, this, &ExportDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &ExportDialog::reject);
    layOut();
    orderTabs();

    for (QCheckBox* box :
         {broad_, phrase_, exact_, negative_, everyOrder_, namesOnly_, createAdGroups_, split_, writeOverfull_})
        connect(box, &QCheckBox::toggled, this, &ExportDialog::refresh);
    for (QComboBox* box : {campaignSource_, adGroupSource_, status_})
        connect(box, &QComboBox::currentIndexChanged, this, &ExportDialog::refresh);
    for (QLineEdit* field : {campaign_, adGroup_, bid_, finalUrl_})
        connect(field, &QLineEdit::textChanged, this, &ExportDialog::refresh);
    connect(rowsPerFile_, &QSpinBox::valueChanged, this, &ExportDialog::refresh);
    broad_->setFocus();
}

void ExportDialog::buildFields(const ExportChoices& last)
{
    auto* matches = new QGroupBox(QStringLiteral("Match types"), this);
    matches->setObjectName(QStringLiteral("matchTypes"));
    auto* matchRow = new QHBoxLayout(matches);
    broad_ = addBox(*matches, *matchRow, QStringLiteral("&Broad"), last.broad);
    phrase_ = addBox(*matches, *matchRow, QStringLiteral("&Phrase"), last.phrase);
    exact_ = addBox(*matches, *matchRow, QStringLiteral("&Exact"), last.exact);
    matchRow->addStretch();
    negative_ = new QCheckBox(QStringLiteral("&Negative keywords"), this);
    negative_->setChecked(last.negative);
    everyOrder_ = new QCheckBox(QStringLiteral("&Also in every column order"), this);
    everyOrder_->setChecked(last.everyOrder);
    // One column has one order: the choice is hidden, its tick kept for
    // the next export.
    everyOrder_->setVisible(columns_.lines.size() > 1);

    campaignSource_ = nameSource(*this, columns_, last.campaignSlot);
    // Empty until named: a name proposed from the file would pass for a
    // campaign of the account's.
    campaign_ = new QLineEdit(last.campaign, this);
    campaign_->setPlaceholderText(QStringLiteral("required"));
    adGroupSource_ = nameSource(*this, columns_, last.adGroupSlot);
    adGroup_ = new QLineEdit(last.adGroup, this);
    namesOnly_ = new QCheckBox(QStringLiteral("Those columns name &only, no part of the keyword"), this);
    namesOnly_->setChecked(last.namesOnly);
    bid_ = new QLineEdit(last.bid, this);
    bid_->setPlaceholderText(QStringLiteral("the ad group's"));
    finalUrl_ = new QLineEdit(last.finalUrl, this);
    finalUrl_->setPlaceholderText(QStringLiteral("the ad's"));
    status_ = new QComboBox(this);
    // Each entry holds its status, or nothing for the platform's default.
    status_->addItem(QStringLiteral("Not set (enabled)"));
    status_->addItem(QStringLiteral("Enabled"), static_cast<int>(KeywordStatus::Enabled));
    status_->addItem(QStringLiteral("Paused"), static_cast<int>(KeywordStatus::Paused));
    if (last.status)
        status_->setCurrentIndex(status_->findData(static_cast<int>(*last.status)));
    createAdGroups_ = new QCheckBox(QStringLiteral("C&reate the ad groups"), this);
    createAdGroups_->setChecked(last.createAdGroups);
    // Only the Microsoft file creates ad groups.
    createAdGroups_->setVisible(format_ == FileFormat::MicrosoftAds);

    fields_ = new QFormLayout;
    const auto addField = [&](const QString& label, QWidget* field) {
        auto* caption = new QLabel(label, this);
        caption->setBuddy(field);
        fields_->addRow(caption, field);
    };
    addField(QStringLiteral("Campaign &from:"), campaignSource_);
    addField(QStringLiteral("&Campaign:"), campaign_);
    addField(QStringLiteral("Ad &group:"), adGroupSource_);
    addField(QStringLiteral("Ad group na&me:"), adGroup_);
    fields_->addRow(namesOnly_);
    addField(QStringLiteral("B&id (Max CPC):"), bid_);
    addField(QStringLiteral("Final &URL:"), finalUrl_);
    addField(QStringLiteral("&Status:"), status_);
}

void ExportDialog::buildSplit(const ExportChoices& last)
{
    split_ = new QCheckBox(QStringLiteral("Spli&t into files of at most"), this);
    split_->setChecked(last.split);
    rowsPerFile_ = new QSpinBox(this);
    rowsPerFile_->setRange(1, std::numeric_limits<int>::max());
    rowsPerFile_->setGroupSeparatorShown(true);
    rowsPerFile_->setValue(static_cast<int>(std::min<std::uint64_t>(last.rowsPerFile, std::numeric_limits<int>::max())));
    rowsPerFileLabel_ = new QLabel(QStringLiteral("ro&ws"), this);
    rowsPerFileLabel_->setBuddy(rowsPerFile_);
}

void ExportDialog::buildFigures()
{
    rowsLabel_ = new QLabel(this);
    for (QLabel** label : {&over80_, &over10Words_, &over100_, &refusedChars_, &breakingAny_, &adGroups_, &overfull_,
                           &fullest_, &pastLimit_})
        *label = new QLabel(this);
    // Never ticked for the next export: each over-full export is allowed on its own.
    writeOverfull_ = new QCheckBox(QStringLiteral("Write over-full ad groups an&yway"), this);
    listNotes_ = new QLabel(this);
    listNotes_->setWordWrap(true);
    listNotes_->hide();
}

void ExportDialog::layOut()
{
    auto* choices = new QVBoxLayout;
    choices->addWidget(findChild<QGroupBox*>(QStringLiteral("matchTypes")));
    choices->addWidget(negative_);
    choices->addWidget(everyOrder_);
    choices->addLayout(fields_);
    choices->addWidget(createAdGroups_);
    auto* splitRow = new QHBoxLayout;
    splitRow->addWidget(split_);
    splitRow->addWidget(rowsPerFile_);
    splitRow->addWidget(rowsPerFileLabel_);
    splitRow->addStretch();
    choices->addLayout(splitRow);
    choices->addStretch();

    auto* limits = new QGroupBox(QStringLiteral("Rows the platforms would refuse"), this);
    auto* limitRows = new QVBoxLayout(limits);
    for (QLabel* label : {over80_, over10Words_, over100_, refusedChars_, breakingAny_, adGroups_, overfull_, fullest_,
                          pastLimit_})
        limitRows->addWidget(label);
    limitRows->addWidget(writeOverfull_);
    auto* rows = new QVBoxLayout;
    rows->addWidget(rowsLabel_);
    rows->addWidget(limits);
    rows->addWidget(listNotes_);
    rows->addWidget(previewLabel_);
    rows->addWidget(preview_, 1);

    auto* columns = new QHBoxLayout;
    columns->addLayout(choices);
    columns->addLayout(rows, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addWidget(problem_);
    layout->addWidget(buttons_);
}

void ExportDialog::orderTabs()
{
    const std::vector<QWidget*> order{broad_,  phrase_,   exact_,          negative_, everyOrder_,  campaignSource_,
                                      campaign_, adGroupSource_, adGroup_, namesOnly_, bid_,      finalUrl_,    status_,
                                      createAdGroups_, split_, rowsPerFile_, writeOverfull_, preview_,
                                      buttons_->button(QDialogButtonBox::Ok),
                                      buttons_->button(QDialogButtonBox::Cancel)};
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void ExportDialog::nameControls()
{
    const std::pair<QObject*, const char*> names[] = {
        {broad_, "broad"},
        {phrase_, "phrase"},
        {exact_, "exact"},
        {negative_, "negative"},
        {everyOrder_, "everyOrder"},
        {campaignSource_, "campaignSource"},
        {campaign_, "campaign"},
        {adGroupSource_, "adGroupSource"},
        {adGroup_, "adGroup"},
        {namesOnly_, "namesOnly"},
        {bid_, "bid"},
        {finalUrl_, "finalUrl"},
        {status_, "status"},
        {createAdGroups_, "createAdGroups"},
        {split_, "split"},
        {rowsPerFile_, "rowsPerFile"},
        {preview_, "preview"},
        {rowsLabel_, "rows"},
        {over80_, "over80Chars"},
        {over10Words_, "over10Words"},
        {over100_, "over100Chars"},
        {refusedChars_, "refusedChars"},
        {breakingAny_, "breakingAny"},
        {adGroups_, "adGroups"},
        {overfull_, "overfullAdGroups"},
        {fullest_, "fullestAdGroup"},
        {pastLimit_, "pastAdGroupLimit"},
        {writeOverfull_, "writeOverfull"},
        {problem_, "problem"},
        {listNotes_, "listNotes"},
        {buttons_, "buttons"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QLatin1String(name));
}

void ExportDialog::describeForAssistiveTechnology()
{
    broad_->setAccessibleDescription(QStringLiteral("Write every keyword as a broad match"));
    phrase_->setAccessibleDescription(QStringLiteral("Write every keyword as a phrase match"));
    exact_->setAccessibleDescription(QStringLiteral("Write every keyword as an exact match"));
    negative_->setAccessibleDescription(QStringLiteral("Write the keywords as negative keywords"));
    everyOrder_->setAccessibleName(QStringLiteral("Also in every column order"));
    everyOrder_->setAccessibleDescription(
        QStringLiteral("Write the rows once for every order of the columns, each column's ad group following it"));
    campaignSource_->setAccessibleName(QStringLiteral("Campaign from"));
    campaignSource_->setAccessibleDescription(
        QStringLiteral("Name the campaign below, or take it from the keywords of a column"));
    campaign_->setAccessibleName(QStringLiteral("Campaign"));
    campaign_->setAccessibleDescription(QStringLiteral("The campaign every row belongs to"));
    adGroupSource_->setAccessibleName(QStringLiteral("Ad group"));
    adGroupSource_->setAccessibleDescription(
        QStringLiteral("Name the ad group below, or take it from the keywords of a column"));
    adGroup_->setAccessibleName(QStringLiteral("Ad group name"));
    adGroup_->setAccessibleDescription(QStringLiteral("The ad group every row belongs to"));
    namesOnly_->setAccessibleDescription(QStringLiteral(
        "The columns the campaign and ad group come from only name them: every keyword of the other columns goes "
        "into every ad group they name"));
    bid_->setAccessibleName(QStringLiteral("Bid"));
    bid_->setAccessibleDescription(QStringLiteral(
        "Every keyword's maximum cost per click in the account's currency, such as 0.75; empty for the ad group's"));
    finalUrl_->setAccessibleName(QStringLiteral("Final URL"));
    finalUrl_->setAccessibleDescription(
        QStringLiteral("Every keyword's landing page, starting with https:// or http://; empty for the ad's"));
    status_->setAccessibleName(QStringLiteral("Status"));
    status_->setAccessibleDescription(QStringLiteral("Every keyword's status: enabled or paused"));
    createAdGroups_->setAccessibleDescription(QStringLiteral(
        "Create the ad groups the rows name; untick for ad groups that exist in the account"));
    split_->setAccessibleDescription(QStringLiteral("Write numbered files, each with the file's header"));
    rowsPerFile_->setAccessibleName(QStringLiteral("Rows per file"));
    rowsPerFile_->setAccessibleDescription(QStringLiteral("The most rows one file holds"));
    preview_->setAccessibleName(QStringLiteral("Preview"));
    preview_->setAccessibleDescription(QStringLiteral("The file's first rows as they will be written"));
    rowsLabel_->setAccessibleDescription(QStringLiteral("Rows the export will write"));
    over80_->setAccessibleDescription(QStringLiteral("Google Ads takes keywords of at most 80 characters"));
    over10Words_->setAccessibleDescription(QStringLiteral("Google Ads takes keywords of at most 10 words"));
    over100_->setAccessibleDescription(
        QStringLiteral("Microsoft Advertising takes keywords of at most 100 characters"));
    refusedChars_->setAccessibleDescription(
        QStringLiteral("Google Ads refuses keywords holding some characters, such as a comma"));
    breakingAny_->setAccessibleDescription(QStringLiteral(
        "Rows over a length limit, holding a refused character, or past what their ad groups take"));
    adGroups_->setAccessibleDescription(QStringLiteral("The ad groups the rows fill"));
    const QString limit = QString::number(kKeywordsPerAdGroup);
    overfull_->setAccessibleDescription(QStringLiteral("Each ad group takes at most %1 keywords").arg(limit));
    fullest_->setAccessibleDescription(QStringLiteral("The keywords of the fullest ad group"));
    pastLimit_->setAccessibleDescription(
        QStringLiteral("Keywords past the %1 that each over-full ad group takes, which the platforms refuse").arg(limit));
    writeOverfull_->setAccessibleDescription(
        QStringLiteral("Write the file though some ad groups would get more keywords than they take"));
    problem_->setAccessibleDescription(QStringLiteral("Why the rows cannot be written this way"));
    listNotes_->setAccessibleDescription(QStringLiteral("Empty lines and lines the platforms take as one keyword"));
    buttons_->button(QDialogButtonBox::Ok)->setAccessibleDescription(QStringLiteral("Write the rows to the file (Enter)"));
    buttons_->button(QDialogButtonBox::Cancel)->setAccessibleDescription(QStringLiteral("Write nothing (Escape)"));
}

} // namespace quorlen
