#pragma once

#include <QObject>
#include <QString>

#include <array>

class QAction;
class QEvent;
class QPlainTextEdit;
class QPoint;

namespace quorlen {

// What the memo's context menu can do to all of its lines at once.
enum class MemoTidyAction { Trim, Lower, Unique, PlatformUnique, Notation, Sort };

// The memo's context menu: its standard entries, a separator, "Paste
// columns" (enabled while the clipboard holds cells copied from a
// spreadsheet; whoever owns the columns carries it out), a separator, then
// "Trim spaces", "Lower case", "Remove duplicate lines", "Remove duplicates
// as the ad platforms see them" (lines differing only in letter case or
// blanks), "Remove match-type notation" and "Sort A to Z".
// It opens on a right click, the menu key and Shift+F10.
//
// Trim, lower case, duplicates and notation go through the engine's tidy
// rules on the lines' bytes, so a list comes out exactly as quorlen-cli
// --trim, --lower, --unique, --unique=platform or --strip-notation makes it. Sort orders the lines as the memo's locale collates
// them (accents next to their letters, not after "z"), keeping the order of
// lines that collate equal; an empty line collates first, so a column whose
// empty line means "leave this part out" keeps it at the top.
//
// Each action is one undo step and an ordinary edit (the memo's change
// handlers run); what it changed shows in a tooltip at the memo, which stays
// the memo's tooltip until its next edit. Whatever else replaces the memo's
// text tells its notes the same way.
class MemoTidy final : public QObject {
    Q_OBJECT

public:
    // Installs itself on memo, which owns it.
    explicit MemoTidy(QPlainTextEdit& memo);

    QAction& action(MemoTidyAction which) const;
    QAction& pasteColumns() const { return *pasteColumns_; }
    // Shows note in a tooltip at the memo and keeps it as the memo's tooltip
    // until its next edit; an empty note clears the tooltip. Call it after
    // changing the text.
    void tell(const QString& note);
    // The memo's tidy menu, or nullptr when none is installed.
    static MemoTidy* of(const QPlainTextEdit& memo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(const QPoint& globalPos);
    void apply(MemoTidyAction which);

    QPlainTextEdit& memo_;
    std::array<QAction*, 6> actions_{};
    QAction* pasteColumns_ = nullptr;
    bool applying_ = false;
};

} // namespace quorlen
