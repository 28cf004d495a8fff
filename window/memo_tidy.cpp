#include "memo_tidy.h"

#include "ansi_text.h"
#include "application.h"
#include "busy_cursor.h"
#include "clipboard_columns.h"
#include "engine/lists/tidy_rules.h"
#include "memo_text.h"

#include <QAction>
#include <QClipboard>
#include <QCollator>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <numeric>
#include <vector>

namespace quorlen {

namespace {

// The memo's lines by the memo rule (an empty last line is no line), as
// views of its raw text, and whether a break follows the last.
struct MemoLines {
    std::vector<QStringView> lines;
    bool finalBreak = false;
};

MemoLines splitLines(const QString& raw)
{
    MemoLines out;
    forEachRawBlock(raw, [&out](QStringView line) { out.lines.push_back(line); });
    if (out.lines.back().isEmpty()) {
        out.lines.pop_back();
        out.finalBreak = !out.lines.empty();
    }
    return out;
}

// Memo text of lines, '\n' between them. A break follows the last when one
// did before, and always after an empty last line, which would not count as
// a line without it.
template <typename Lines, typename TextOf>
QString joinLines(const Lines& lines, std::size_t count, bool finalBreak, TextOf textOf)
{
    QString text;
    for (std::size_t i = 0; i < count; ++i) {
        if (i != 0)
            text += QLatin1Char('\n');
        text += textOf(lines, i);
    }
    if (count != 0 && (finalBreak || textOf(lines, count - 1).isEmpty()))
        text += QLatin1Char('\n');
    return text;
}

struct Outcome {
    QString text;
    QString summary; // empty when nothing changed, and then text is not made
};

QString counted(const QLocale& locale, std::size_t count, const QString& one, const QString& many)
{
    return (count == 1 ? one : many).arg(locale.toString(static_cast<qulonglong>(count)));
}

// Trim, lower case or duplicates: the engine's rules on the lines' bytes,
// so the window and the command line make the same lists.
Outcome tidied(const MemoLines& memo, MemoTidyAction which, const QLocale& locale)
{
    PaddedLines bytes;
    for (const QStringView line : memo.lines)
        bytes.appendWith([line](std::string& out) { appendBytesOfText(out, line); });
    TidyRules rules;
    rules.trim = which == MemoTidyAction::Trim;
    rules.lower = which == MemoTidyAction::Lower;
    rules.unique = which == MemoTidyAction::Unique;
    rules.platformUnique = which == MemoTidyAction::PlatformUnique;
    rules.notation = which == MemoTidyAction::Notation;
    const TidiedLines result = tidyLines(bytes, rules);

    Outcome outcome;
    const TidyCounts& counts = result.counts;
    if (counts.trimmed != 0)
        outcome.summary = counted(locale, counts.trimmed, QStringLiteral("%1 line trimmed"),
                                  QStringLiteral("%1 lines trimmed"));
    else if (counts.lowered != 0)
        outcome.summary = counted(locale, counts.lowered, QStringLiteral("%1 line changed to lower case"),
                                  QStringLiteral("%1 lines changed to lower case"));
    else if (counts.unmarked != 0)
        outcome.summary = counted(locale, counts.unmarked, QStringLiteral("%1 line without its match-type notation"),
                                  QStringLiteral("%1 lines without their match-type notation"));
    else if (counts.dropped != 0)
        outcome.summary = counted(locale, counts.dropped, QStringLiteral("%1 duplicate line removed"),
                                  QStringLiteral("%1 duplicate lines removed"));
    if (outcome.summary.isEmpty())
        return outcome;
    outcome.text = joinLines(result.lines, static_cast<std::size_t>(result.lines.count()), memo.finalBreak,
                             [](const PaddedLines& lines, std::size_t i) {
                                 return textFromBytes(lines.line(static_cast<std::int32_t>(i)));
                             });
    return outcome;
}

// The C locale names no language and collates by code point, which would
// put "école" after "zebra"; it gets the Unicode default order instead,
// which English uses.
QCollator collatorFor(const QLocale& locale)
{
    return QCollator(locale.language() == QLocale::C ? QLocale(QLocale::English) : locale);
}

Outcome sorted(const MemoLines& memo, const QLocale& locale)
{
    const QCollator collator = collatorFor(locale);
    // A key per line once: a million lines sort in seconds, not minutes.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(memo.lines.size());
    for (const QStringView line : memo.lines)
        keys.push_back(collator.sortKey(line.toString()));
    std::vector<std::size_t> order(memo.lines.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&keys](std::size_t a, std::size_t b) { return keys[a].compare(keys[b]) < 0; });

    std::size_t moved = 0;
    for (std::size_t i = 0; i < order.size(); ++i)
        moved += order[i] != i ? 1u : 0u;
    Outcome outcome;
    if (moved == 0)
        return outcome;
    outcome.summary = counted(locale, moved, QStringLiteral("Sorted A to Z: %1 line moved"),
                              QStringLiteral("Sorted A to Z: %1 lines moved"));
    outcome.text = joinLines(order, order.size(), memo.finalBreak,
                             [&memo](const std::vector<std::size_t>& o, std::size_t i) {
                                 return memo.lines[o[i]].toString();
                             });
    return outcome;
}

struct Entry {
    MemoTidyAction which;
    const char* name;    // the action's objectName
    const char* caption; // with the mnemonics the standard entries leave free
};

constexpr std::array<Entry, 6> kEntries{{
    {MemoTidyAction::Trim, "TrimSpaces", "Tri&m spaces"},
    {MemoTidyAction::Lower, "LowerCase", "&Lower case"},
    {MemoTidyAction::Unique, "RemoveDuplicateLines", "Remove &duplicate lines"},
    {MemoTidyAction::PlatformUnique, "RemovePlatformDuplicates", "Remove duplicates as the ad platforms see t&hem"},
    {MemoTidyAction::Notation, "RemoveMatchTypeNotation", "Remove match-type &notation"},
    {MemoTidyAction::Sort, "SortAToZ", "&Sort A to Z"},
}};

} // namespace

MemoTidy::MemoTidy(QPlainTextEdit& memo)
    : QObject(&memo), memo_(memo)
{
    setObjectName(QStringLiteral("MemoTidy"));
    for (const Entry& entry : kEntries) {
        auto* action = new QAction(QString::fromLatin1(entry.caption), this);
        action->setObjectName(QString::fromLatin1(entry.name));
        connect(action, &QAction::triggered, this, [this, which = entry.which] {
            runGuarded([&] { apply(which); });
        });
        actions_[static_cast<std::size_t>(entry.which)] = action;
    }
    pasteColumns_ = new QAction(QStringLiteral("Paste c&olumns"), this);
    pasteColumns_->setObjectName(QStringLiteral("PasteColumns"));
    // A right click reaches the viewport, the menu key the memo itself.
    memo.installEventFilter(this);
    memo.viewport()->installEventFilter(this);
    // What a tidy action changed says nothing about the text after any
    // other edit.
    connect(&memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!applying_)
            memo_.setToolTip(QString());
    });
}

QAction& MemoTidy::action(MemoTidyAction which) const
{
    return *actions_[static_cast<std::size_t>(which)];
}

MemoTidy* MemoTidy::of(const QPlainTextEdit& memo)
{
    return memo.findChild<MemoTidy*>(QStringLiteral("MemoTidy"), Qt::FindDirectChildrenOnly);
}

bool MemoTidy::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ContextMenu) {
        const auto& menuEvent = *static_cast<QContextMenuEvent*>(event);
        // From the keyboard, the menu opens at the text cursor rather than
        // wherever the mouse pointer happens to be.
        showMenu(menuEvent.reason() == QContextMenuEvent::Mouse
                     ? menuEvent.globalPos()
                     : memo_.viewport()->mapToGlobal(memo_.cursorRect().bottomLeft()));
        return true;
    }
    // X11 turns the menu key into a context-menu event, but not Shift+F10.
    if (watched == &memo_ && event->type() == QEvent::KeyPress) {
        const auto& key = *static_cast<QKeyEvent*>(event);
        if (key.key() == Qt::Key_F10 && key.modifiers() == Qt::ShiftModifier) {
            showMenu(memo_.viewport()->mapToGlobal(memo_.cursorRect().bottomLeft()));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void MemoTidy::showMenu(const QPoint& globalPos)
{
    // As the memo's own menu: a popup without a loop of its own, so a run
    // under way goes on while it is open. The actions outlive it.
    QMenu* menu = memo_.createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addSeparator();
    pasteColumns_->setEnabled(!memo_.isReadOnly() && holdsColumns(QGuiApplication::clipboard()->text()));
    menu->addAction(pasteColumns_);
    menu->addSeparator();
    for (QAction* action : actions_) {
        action->setEnabled(!memo_.isReadOnly());
        menu->addAction(action);
    }
    menu->popup(globalPos);
}

void MemoTidy::apply(MemoTidyAction which)
{
    const BusyCursor busy;
    const QString raw = memo_.document()->toRawText();
    const MemoLines lines = splitLines(raw);
    const QLocale locale = memo_.locale();
    const Outcome outcome = which == MemoTidyAction::Sort ? sorted(lines, locale) : tidied(lines, which, locale);
    if (outcome.summary.isEmpty()) {
        tell(QStringLiteral("Nothing to change"));
        return;
    }
    {
        const QScopedValueRollback<bool> applying(applying_, true);
        replaceMemoText(memo_, outcome.text);
    }
    tell(outcome.summary);
}

void MemoTidy::tell(const QString& note)
{
    memo_.setToolTip(note);
    if (!note.isEmpty())
        QToolTip::showText(memo_.mapToGlobal(QPoint(memo_.width() / 2, memo_.height() / 4)), note, &memo_);
}

} // namespace quorlen
