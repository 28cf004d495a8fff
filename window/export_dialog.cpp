#include "export_dialog.h"

#include "ansi_text.h"
#include "busy_cursor.h"
#include "engine/limits/row_limits.h"
#include "engine/rows/row_source.h"
#include "engine/sequence/column_orders.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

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

QString countText(const WideCount& count)
{
    return QString::fromStdString(count.toString());
}

// Keywords become rows once per match type; so do those over a limit.
WideCount times(const WideCount& count, std::size_t factor)
{
    return count * WideCount(factor);
}

QCheckBox* addBox(QWidget& parent, QLayout& layout, const QString& text, bool checked)
{
    auto* box = new QCheckBox(text, &parent);
    box->setChecked(checked);
    layout.addWidget(box);
    return box;
}

} // namespace

ExportDialog::ExportDialog(FileFormat format, const ExportColumns& columns, const QString& defaultCampaign,
                           const ExportChoices& last, QWidget* parent)
    : QDialog(parent), format_(format), columns_(columns), defaultCampaign_(defaultCampaign)
{
    setObjectName(QStringLiteral("ExportDialog"));
    setWindowTitle(titleOf(format));
    {
        const BusyCursor busy;
        limits_ = keywordLimitCounts(columns.lines, LineFormat().separator, ColumnOrders::Given);
        if (columns.lines.size() > 1)
            limitsEveryOrder_ = keywordLimitCounts(columns.lines, LineFormat().separator, ColumnOrders::All);
    }
    build(last);
    nameControls();
    describeForAssistiveTechnology();
    showFigures();
    followAdGroupSource();
}

void ExportDialog::build(const ExportChoices& last)
{
    auto* matches = new QGroupBox(QStringLiteral("Match types"), this);
    auto* matchRow = new QHBoxLayout(matches);
    broad_ = addBox(*matches, *matchRow, QStringLiteral("&Broad"), last.broad);
    phrase_ = addBox(*matches, *matchRow, QStringLiteral("&Phrase"), last.phrase);
    exact_ = addBox(*matches, *matchRow, QStringLiteral("&Exact"), last.exact);
    matchRow->addStretch();
    negative_ = new QCheckBox(QStringLiteral("&Negative keywords"), this);
    negative_->setChecked(last.negative);
    everyOrder_ = new QCheckBox(QStringLiteral("&Also in every column order"), this);
    everyOrder_->setChecked(last.everyOrder);
    // One column has one order; the tick is kept for the next export.
    everyOrder_->setEnabled(columns_.lines.size() > 1);

    campaign_ = new QLineEdit(last.campaign.value_or(defaultCampaign_), this);
    adGroupSource_ = new QComboBox(this);
    adGroupSource_->addItem(QStringLiteral("The name below"));
    for (std::size_t column = 0; column < columns_.slots.size(); ++column) {
        const std::size_t slot = columns_.slots[column];
        adGroupSource_->addItem(QStringLiteral("The keywords of column %1").arg(slot + 1));
        if (last.adGroupSlot == slot)
            adGroupSource_->setCurrentIndex(static_cast<int>(column) + 1);
    }
    adGroup_ = new QLineEdit(last.adGroup, this);

    auto* fields = new QFormLayout;
    const auto addField = [&](const QString& label, QWidget* field) {
        auto* caption = new QLabel(label, this);
        caption->setBuddy(field);
        fields->addRow(caption, field);
    };
    addField(QStringLiteral("&Campaign:"), campaign_);
    addField(QStringLiteral("Ad &group:"), adGroupSource_);
    addField(QStringLiteral("Ad group na&me:"), adGroup_);
    // A keyword list has no campaigns or ad groups.
    const bool file = format_ != FileFormat::Lines;
    for (QWidget* field : {static_cast<QWidget*>(campaign_), static_cast<QWidget*>(adGroupSource_),
                           static_cast<QWidget*>(adGroup_)}) {
        field->setEnabled(file);
        fields->labelForField(field)->setEnabled(file);
    }

    auto* limits = new QGroupBox(QStringLiteral("Rows over the platforms' limits"), this);
    auto* limitRows = new QVBoxLayout(limits);
    for (QLabel** label : {&over80_, &over10Words_, &over100_}) {
        *label = new QLabel(limits);
        limitRows->addWidget(*label);
    }
    rowsLabel_ = new QLabel(this);
    problem_ = new QLabel(this);
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("color: #B00020"));
    problem_->hide();

    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons_->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons_, &QDialogButtonBox::accepted, this, &ExportDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &ExportDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(matches);
    layout->addWidget(negative_);
    layout->addWidget(everyOrder_);
    layout->addLayout(fields);
    layout->addWidget(rowsLabel_);
    layout->addWidget(limits);
    layout->addWidget(problem_);
    layout->addWidget(buttons_);

    for (QCheckBox* box : {broad_, phrase_, exact_, everyOrder_})
        connect(box, &QCheckBox::toggled, this, &ExportDialog::showFigures);
    connect(adGroupSource_, &QComboBox::currentIndexChanged, this, &ExportDialog::followAdGroupSource);

    setTabOrder(broad_, phrase_);
    setTabOrder(phrase_, exact_);
    setTabOrder(exact_, negative_);
    setTabOrder(negative_, everyOrder_);
    setTabOrder(everyOrder_, campaign_);
    setTabOrder(campaign_, adGroupSource_);
    setTabOrder(adGroupSource_, adGroup_);
    setTabOrder(adGroup_, buttons_->button(QDialogButtonBox::Ok));
    setTabOrder(buttons_->button(QDialogButtonBox::Ok), buttons_->button(QDialogButtonBox::Cancel));
    broad_->setFocus();
}

void ExportDialog::nameControls()
{
    broad_->setObjectName(QStringLiteral("broad"));
    phrase_->setObjectName(QStringLiteral("phrase"));
    exact_->setObjectName(QStringLiteral("exact"));
    negative_->setObjectName(QStringLiteral("negative"));
    everyOrder_->setObjectName(QStringLiteral("everyOrder"));
    campaign_->setObjectName(QStringLiteral("campaign"));
    adGroupSource_->setObjectName(QStringLiteral("adGroupSource"));
    adGroup_->setObjectName(QStringLiteral("adGroup"));
    rowsLabel_->setObjectName(QStringLiteral("rows"));
    over80_->setObjectName(QStringLiteral("over80Chars"));
    over10Words_->setObjectName(QStringLiteral("over10Words"));
    over100_->setObjectName(QStringLiteral("over100Chars"));
    problem_->setObjectName(QStringLiteral("problem"));
    buttons_->setObjectName(QStringLiteral("buttons"));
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
    campaign_->setAccessibleName(QStringLiteral("Campaign"));
    campaign_->setAccessibleDescription(QStringLiteral("The campaign every row belongs to"));
    adGroupSource_->setAccessibleName(QStringLiteral("Ad group"));
    adGroupSource_->setAccessibleDescription(
        QStringLiteral("Name the ad group below, or take it from the keywords of a column"));
    adGroup_->setAccessibleName(QStringLiteral("Ad group name"));
    adGroup_->setAccessibleDescription(QStringLiteral("The ad group every row belongs to"));
    rowsLabel_->setAccessibleDescription(QStringLiteral("Rows the export will write"));
    over80_->setAccessibleDescription(QStringLiteral("Google Ads takes keywords of at most 80 characters"));
    over10Words_->setAccessibleDescription(QStringLiteral("Google Ads takes keywords of at most 10 words"));
    over100_->setAccessibleDescription(
        QStringLiteral("Microsoft Advertising takes keywords of at most 100 characters"));
    problem_->setAccessibleDescription(QStringLiteral("Why the rows cannot be written this way"));
    auto* ok = buttons_->button(QDialogButtonBox::Ok);
    ok->setAccessibleDescription(QStringLiteral("Write the rows to the file (Enter)"));
    buttons_->button(QDialogButtonBox::Cancel)
        ->setAccessibleDescription(QStringLiteral("Write nothing (Escape)"));
}

std::size_t ExportDialog::matchCount() const
{
    const QCheckBox* const boxes[] = {broad_, phrase_, exact_};
    return static_cast<std::size_t>(
        std::count_if(std::begin(boxes), std::end(boxes), [](const QCheckBox* box) { return box->isChecked(); }));
}

std::uint64_t ExportDialog::orderCount() const
{
    return everyOrder_->isChecked() && everyOrder_->isEnabled() ? columnOrderCount(columns_.lines.size()) : 1;
}

void ExportDialog::showFigures()
{
    const std::size_t matches = matchCount();
    // A later order writes only the keywords no earlier order formed, so the
    // figures of every order are counted as such, not as k! times one order's.
    const std::uint64_t orders = orderCount();
    const LimitCounts& limits = orders > 1 ? limitsEveryOrder_ : limits_;
    const auto figure = [&](const WideCount& count) { return countText(times(count, matches)); };
    QString rows = QStringLiteral("Rows to write: ") + figure(limits.keywords);
    if (orders > 1)
        rows += QStringLiteral(" (%1 column orders)").arg(orders);
    rowsLabel_->setText(rows);
    over80_->setText(QStringLiteral("Google Ads, over 80 characters: ") + figure(limits.over80Chars));
    over10Words_->setText(QStringLiteral("Google Ads, over 10 words: ") + figure(limits.over10Words));
    over100_->setText(QStringLiteral("Microsoft Advertising, over 100 characters: ") + figure(limits.over100Chars));
    // A file of no rows at all is no export.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(matches != 0);
}

void ExportDialog::followAdGroupSource()
{
    adGroup_->setEnabled(format_ != FileFormat::Lines && adGroupSource_->currentIndex() == 0);
}

ExportChoices ExportDialog::choices() const
{
    ExportChoices choices;
    choices.broad = broad_->isChecked();
    choices.phrase = phrase_->isChecked();
    choices.exact = exact_->isChecked();
    choices.negative = negative_->isChecked();
    choices.everyOrder = everyOrder_->isChecked();
    if (campaign_->text() != defaultCampaign_)
        choices.campaign = campaign_->text();
    choices.adGroup = adGroup_->text();
    const int source = adGroupSource_->currentIndex();
    if (source > 0)
        choices.adGroupSlot = columns_.slots[static_cast<std::size_t>(source - 1)];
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
    format.campaign = bytesOfText(campaign_->text());
    const int source = adGroupSource_->currentIndex();
    if (source > 0)
        format.adGroupColumn = static_cast<std::size_t>(source - 1);
    else
        format.adGroup = bytesOfText(adGroup_->text());
    return format;
}

void ExportDialog::accept()
{
    try {
        const BusyCursor busy;
        rows_ = makeRowSource(columns_.lines, rowFormat(), orderCount() > 1 ? ColumnOrders::All : ColumnOrders::Given);
    } catch (const std::exception& e) {
        // A format the file cannot take above all; anything else that stops
        // the rows (memory, a count beyond range) is told the same way.
        showProblem(QString::fromUtf8(e.what()));
        return;
    }
    QDialog::accept();
}

void ExportDialog::showProblem(const QString& text)
{
    problem_->setText(text);
    problem_->show();
    QAccessibleEvent alert(problem_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

bool DialogExportAsker::ask(ExportDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

std::unique_ptr<const LineSource> askForRows(ExportAsker& asker, FileFormat format, const SlotRefs& slots,
                                             const QString& path, ExportChoices& last, QWidget* parent)
{
    const ExportColumns columns = [&] {
        // A large memo takes a moment to read whole.
        const BusyCursor busy;
        return exportColumns(slots);
    }();
    // The campaign is named after the file unless the user names it.
    ExportDialog dialog(format, columns, QFileInfo(path).completeBaseName(), last, parent);
    if (!asker.ask(dialog))
        return nullptr;
    std::unique_ptr<const LineSource> rows = dialog.takeRows();
    if (rows)
        last = dialog.choices();
    return rows;
}

} // namespace quorlen
