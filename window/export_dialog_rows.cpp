#include "export_dialog.h"

#include "busy_cursor.h"
#include "engine/limits/ad_group_sizes.h"
#include "engine/limits/list_finding_notes.h"
#include "engine/limits/same_keyword_lines.h"
#include "engine/rows/file_head.h"
#include "engine/rows/refused_text.h"
#include "engine/rows/row_source.h"
#include "engine/writer/numbered_files.h"
#include "export_preview.h"
#include "export_refusals.h"

#include <QAccessible>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

#include <exception>

// What the export dialog's choices make: the figures, the rows and their
// preview, what keeps them from being written, and OK.

namespace quorlen {

namespace {

QString countText(const WideCount& count)
{
    return QString::fromStdString(count.toString());
}

// Each match type is a row of its own.
WideCount rowsOf(const WideCount& keywords, std::size_t matches)
{
    return keywords * WideCount(matches);
}

} // namespace

void ExportDialog::refresh()
{
    followChoices();
    showRows();
    showFigures();
    showWhatKeepsOk();
}

void ExportDialog::showFigures()
{
    const std::size_t matches = matchCount();
    const std::uint64_t orders = orderCount();
    // A later order writes only the keywords no earlier order formed, so
    // every order's figures are counted as such, not as k! times one order's.
    const LimitCounts& limits =
        limitsOf(namingOnlyPositions(rowFormat()), orders > 1 ? ColumnOrders::All : ColumnOrders::Given);
    const auto figure = [&](const WideCount& count) { return countText(rowsOf(count, matches)); };
    QString rows = QStringLiteral("Rows to write: ") + figure(limits.keywords);
    if (orders > 1)
        rows += QStringLiteral(" (%1 column orders)").arg(orders);
    if (split_->isChecked()) {
        const NumberedFiles files({}, static_cast<std::uint64_t>(rowsPerFile_->value()),
                                  rowsOf(limits.keywords, matches));
        rows += QStringLiteral(", in %1 %2").arg(countText(files.count()),
                                                 files.count() == WideCount(1) ? QStringLiteral("file")
                                                                               : QStringLiteral("files"));
    }
    rowsLabel_->setText(rows);
    over80_->setText(QStringLiteral("Google Ads, over 80 characters: ") + figure(limits.over80Chars));
    over10Words_->setText(QStringLiteral("Google Ads, over 10 words: ") + figure(limits.over10Words));
    over100_->setText(QStringLiteral("Microsoft Advertising, over 100 characters: ") + figure(limits.over100Chars));
    refusedChars_->setText(QStringLiteral("Google Ads, refused characters: ") + figure(limits.refusedByGoogle));
    const LimitCounts rowLimits = WideCount(matches) * limits;
    const std::optional<AdGroupSizes> adGroups = built_ && built_->rows ? built_->adGroups : std::nullopt;
    breakingAny_->setText(QStringLiteral("Breaking any limit: ") + countText(rowsBreakingAnyLimit(rowLimits, adGroups)));
    showAdGroups();
}

// Shown for rows in ad groups, as --check counts them: over all the rows,
// which every file of a split puts into the same ad groups.
void ExportDialog::showAdGroups()
{
    const std::optional<AdGroupSizes> adGroups = built_ && built_->rows ? built_->adGroups : std::nullopt;
    for (QLabel* label : {adGroups_, overfull_, fullest_, pastLimit_})
        label->setVisible(adGroups.has_value());
    if (!adGroups)
        return;
    adGroups_->setText(QStringLiteral("Ad groups: ") + countText(adGroups->adGroups));
    overfull_->setText(QStringLiteral("Ad groups over %1 keywords: ").arg(kKeywordsPerAdGroup)
                       + countText(adGroups->overLimit));
    fullest_->setText(QStringLiteral("Keywords in the fullest ad group: ") + countText(adGroups->largest));
    pastLimit_->setText(QStringLiteral("Keywords past what their ad groups take: ") + countText(adGroups->pastLimit));
}

// What keeps a format from being written that the dialog can tell before
// forming a row: the format itself, an empty name in a naming column, and a
// campaign or ad group typed here that a spreadsheet would run.
std::optional<QString> ExportDialog::problemOf(const RowFormat& format) const
{
    std::optional<std::string> problem;
    if (const auto p = formatProblem(format))
        problem = formatProblemText(*p, format);
    else if (auto empty = emptyNameProblem(columns_, format))
        problem = std::move(empty);
    // With no columns, only the names typed here are looked at.
    else if (const auto refused = findRefusedText({}, format, orders()))
        problem = refusalMessage(*refused);
    if (!problem)
        return std::nullopt;
    return QString::fromStdString(*problem);
}

void ExportDialog::showRows()
{
    const RowFormat format = rowFormat();
    const ColumnOrders orders = this->orders();
    // A file of no rows at all is no export: OK waits for a match type.
    const bool wanted = matchCount() != 0;
    if (!built_ || built_->format != format || built_->orders != orders || built_->wanted != wanted) {
        built_.emplace(Built{format, orders, wanted, nullptr, {}, std::nullopt});
        if (const auto problem = problemOf(format)) {
            built_->problem = *problem;
        } else if (wanted) {
            try {
                const BusyCursor busy;
                built_->rows = makeRowSource(columns_.lines, format, orders);
                built_->adGroups = adGroupSizes(columns_.lines, format, built_->rows->lineCount());
            } catch (const std::exception& e) {
                // The rows refuse what the checks above do not know of (every
                // list with an empty line); anything else that stops them
                // (memory, a count beyond range) is told the same way.
                built_->problem = QString::fromUtf8(e.what());
            }
        }
        preview_->setPlainText(built_->rows ? previewText(*built_->rows, format.line.lineEnd) : QString());
        showListNotes();
        if (!built_->problem.isEmpty())
            showProblem(built_->problem);
    }
}

// OK waits for rows, and for the tick that writes over-full ad groups when
// the rows would overfill one; the tick is open only then.
void ExportDialog::showWhatKeepsOk()
{
    const std::optional<std::string> overfull =
        built_->rows ? overfullAdGroupProblem(built_->adGroups) : std::nullopt;
    if (!overfull && writeOverfull_->isChecked()) {
        const QSignalBlocker quiet(writeOverfull_);
        writeOverfull_->setChecked(false);
    }
    writeOverfull_->setEnabled(overfull.has_value());
    writeOverfull_->setVisible(fillsAdGroups(built_->format));
    const bool allowed = !overfull || writeOverfull_->isChecked();
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(built_->rows != nullptr && allowed);
    if (!built_->problem.isEmpty())
        return; // shown by showRows
    if (allowed) {
        problem_->hide();
        return;
    }
    // Shown again only when it changes, so a screen reader is alerted once.
    const QString text = QString::fromStdString(*overfull) + QStringLiteral(". Tick \"")
                         + writeOverfull_->text().remove(QLatin1Char('&')) + QStringLiteral("\" to write them all the same.");
    if (problem_->isHidden() || problem_->text() != text)
        showProblem(text);
}

// For the ad-platform files, what the lists give that the platforms take
// otherwise than the person may think: keywords without a part from a list
// with an empty line, and rows repeating a keyword in other case or blanks,
// counted over every row of these choices.
void ExportDialog::showListNotes()
{
    const RowFormat& format = built_->format;
    if (!built_->rows || format.file == FileFormat::Lines) {
        listNotes_->hide();
        return;
    }
    const BusyCursor busy;
    // Counted over the rows already formed, which are not formed again.
    const WideCount all = built_->rows->lineCount();
    const WideCount repeated = repeatedRows(columns_.lines, format, built_->orders, all);
    const std::vector<std::string> notes =
        listFindingNotes(columns_.lines, windowColumnNames(columns_), format, built_->orders,
                         "the column's menu: Remove duplicates as the ad platforms see them", {}, all);
    if (repeated == WideCount(0) && notes.empty()) {
        listNotes_->hide();
        return;
    }
    QStringList lines{QStringLiteral("Rows repeating a keyword in other case or blanks: ") + countText(repeated)};
    for (const std::string& note : notes)
        lines << QString::fromStdString(note);
    listNotes_->setText(lines.join(QLatin1Char('\n')));
    listNotes_->show();
}

void ExportDialog::showProblem(const QString& text)
{
    problem_->setText(text);
    problem_->show();
    QAccessibleEvent alert(problem_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}

void ExportDialog::accept()
{
    showRows();
    showWhatKeepsOk();
    if (!buttons_->button(QDialogButtonBox::Ok)->isEnabled())
        return; // Enter lands here all the same
    ExportRows accepted;
    if (split_->isChecked()) {
        accepted.rowsPerFile = static_cast<std::uint64_t>(rowsPerFile_->value());
        try {
            const BusyCursor busy;
            accepted.head = laterFileHead(built_->format);
        } catch (const std::exception& e) {
            showProblem(QString::fromUtf8(e.what()));
            return;
        }
    }
    accepted.rows = std::move(built_->rows);
    built_.reset();
    accepted_ = std::move(accepted);
    QDialog::accept();
}

ExportRows ExportDialog::takeRows()
{
    return std::move(accepted_);
}

} // namespace quorlen
