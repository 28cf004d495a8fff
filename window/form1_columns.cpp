#include "form1.h"

#include "application.h"
#include "busy_cursor.h"
#include "engine/figures/results_estimate.h"
#include "file_drop.h"
#include "keyword_file.h"
#include "memo_text.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>

#include <algorithm>

// The columns: Load (the button, Ctrl+O and drops), Clear, the keys of a
// memo, and the estimate that follows every change.

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (dropFiles(watched, *static_cast<QDropEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    // Shift+Enter would put a line separator inside the line, which looks
    // like a new line but is not one; in a keyword list it is Enter.
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(watched, &enter);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::loadSlot(std::size_t slot, QObject* sender)
{
    if (const auto path = quorlen::chooseFile(*chooser_, *OpenDialog1, openChoice_))
        loadFile(slot, *path);
    Memo1Change(sender);
}

void TForm1::loadFile(std::size_t slot, const QString& path)
{
    const quorlen::BusyCursor busy;
    quorlen::replaceMemoText(*memos()[slot], quorlen::readKeywordFile(path));
    useBoxes()[slot]->setChecked(true);
}

// Files dropped on a memo load as its Load button does, one a column from
// there to the right. Returns false for a drag of anything else, which the
// text widget takes as usual.
bool TForm1::dropFiles(QObject* viewport, QDropEvent& drop)
{
    const auto memoList = memos();
    const auto memo = std::find_if(memoList.begin(), memoList.end(),
                                   [viewport](QPlainTextEdit* m) { return m->viewport() == viewport; });
    if (memo == memoList.end())
        return false;
    const QStringList paths = quorlen::droppedFiles(*drop.mimeData());
    if (paths.isEmpty())
        return false;
    drop.acceptProposedAction();
    if (drop.type() != QEvent::Drop)
        return true;

    const auto first = static_cast<std::size_t>(memo - memoList.begin());
    const auto fitting = std::min(static_cast<std::size_t>(paths.size()), quorlen::kMaxColumns - first);
    quorlen::runGuarded([&] {
        for (std::size_t i = 0; i < fitting; ++i) {
            loadFile(first + i, paths[static_cast<qsizetype>(i)]);
            Memo1Change(memoList[first + i]);
        }
        const QStringList left = paths.sliced(static_cast<qsizetype>(fitting));
        if (!left.isEmpty())
            throw quorlen::KeywordFileError("No column left for " + left.join(QStringLiteral(", ")).toStdString());
    });
    return true;
}

void TForm1::clearSlot(std::size_t slot, QObject* sender)
{
    quorlen::replaceMemoText(*memos()[slot], QString());
    Memo1Change(sender);
}

void TForm1::Button1Click(QObject* Sender) { loadSlot(0, Sender); }
void TForm1::Button2Click(QObject* Sender) { loadSlot(1, Sender); }
void TForm1::Button3Click(QObject* Sender) { loadSlot(2, Sender); }
void TForm1::Button4Click(QObject* Sender) { loadSlot(3, Sender); }
void TForm1::Button5Click(QObject* Sender) { loadSlot(4, Sender); }

void TForm1::Button6Click(QObject* Sender) { clearSlot(0, Sender); }
void TForm1::Button8Click(QObject* Sender) { clearSlot(1, Sender); }
void TForm1::Button9Click(QObject* Sender) { clearSlot(2, Sender); }
void TForm1::Button10Click(QObject* Sender) { clearSlot(3, Sender); }
void TForm1::Button11Click(QObject* Sender) { clearSlot(4, Sender); }

// The column whose memo or Use box has the focus; column 1 otherwise.
void TForm1::loadFocusedColumn()
{
    const QWidget* focus = focusWidget();
    const auto memoList = memos();
    const auto boxList = useBoxes();
    std::size_t column = 0;
    for (std::size_t k = 0; k < quorlen::kMaxColumns; ++k) {
        if (focus == memoList[k] || focus == boxList[k])
            column = k;
    }
    loadButtons()[column]->click();
}

void TForm1::Memo1Change(QObject*)
{
    quorlen::SlotCounts counts{};
    for (std::size_t k = 0; k < counts.size(); ++k)
        counts[k] = quorlen::effectiveCount(*slots_[k]);
    setCaption(*Label1, QString::fromStdString(quorlen::resultsCaption(counts, decimalSeparator_)));
    setCaption(*Label2, QStringLiteral("Done: 0%"));
    progressShown_.clear();
}
