#include "form1.h"

#include "application.h"
#include "busy_cursor.h"
#include "clipboard_columns.h"
#include "engine/figures/results_estimate.h"
#include "file_drop.h"
#include "keyword_file.h"
#include "memo_text.h"
#include "memo_tidy.h"
#include "table_load.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>

#include <algorithm>

// The columns: Load (the button, Ctrl+O and drops; keyword lists and a
// table file's column), Clear, Paste columns, the keys of a memo, and the
// estimate that follows every change.

namespace {

QString counted(std::size_t count, const QString& one, const QString& many)
{
    return QString::number(count) + QLatin1Char(' ') + (count == 1 ? one : many);
}

// What a column pasted into should tell: its empty cells left out, and
// the clipboard's columns left without a memo.
QString pasteNote(const quorlen::ColumnValues& pasted, std::size_t columnsLeft)
{
    QStringList notes;
    if (pasted.emptyCells != 0)
        notes << counted(pasted.emptyCells, QStringLiteral("empty cell"), QStringLiteral("empty cells"))
                     + QStringLiteral(" left out");
    if (columnsLeft != 0)
        notes << counted(columnsLeft, QStringLiteral("more column"), QStringLiteral("more columns"))
                     + QStringLiteral(" on the clipboard left out: column %1 is the last").arg(quorlen::kMaxColumns);
    return notes.join(QLatin1Char('\n'));
}

} // namespace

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

// A table file's column comes as chosen in the column dialog; a column for
// which none was chosen stays as it was.
void TForm1::loadFile(std::size_t slot, const QString& path)
{
    const std::optional<quorlen::MemoList> list = readList(path);
    if (!list)
        return;
    quorlen::replaceMemoText(*memos()[slot], list->text);
    useBoxes()[slot]->setChecked(true);
    if (list->text.isEmpty())
        listFiles_.forget(slot);
    else
        listFiles_.remember(slot, path);
    tellNotes(slot, path, list->notes);
}

std::optional<quorlen::MemoList> TForm1::readList(const QString& path)
{
    if (const auto kind = quorlen::tableKind(path.toStdString()))
        return quorlen::readTableColumn(path, *kind, *columnChooser_, this);
    const quorlen::BusyCursor busy;
    return quorlen::readKeywordFile(path);
}

// How the file was read, one note a line, each after the file's name.
void TForm1::tellNotes(std::size_t slot, const QString& path, const std::vector<std::string>& notes)
{
    const QString name = QFileInfo(path).fileName();
    QStringList lines;
    for (const std::string& note : notes)
        lines << name + QStringLiteral(": ") + QString::fromStdString(note);
    quorlen::MemoTidy::of(*memos()[slot])->tell(lines.join(QLatin1Char('\n')));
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

// Cells copied from a spreadsheet, one clipboard column a memo from the
// first to the right: each memo's text replaced (one undo step each) and its
// Use box ticked. Clipboard columns beyond the last memo are told, not
// pasted.
void TForm1::pasteColumns(std::size_t first)
{
    const QString copied = QGuiApplication::clipboard()->text();
    if (!quorlen::holdsColumns(copied))
        return;
    const std::vector<quorlen::ColumnValues> columns = quorlen::clipboardColumns(copied);
    const std::size_t fitting = std::min(columns.size(), quorlen::kMaxColumns - first);
    // Every text first, so a column beyond a memo's capacity changes none.
    std::vector<QString> texts;
    for (std::size_t i = 0; i < fitting; ++i)
        texts.push_back(quorlen::linesText(columns[i].lines));

    const auto memoList = memos();
    // From the right, so the first memo's note is the one left showing.
    for (std::size_t i = fitting; i-- > 0;) {
        QPlainTextEdit& memo = *memoList[first + i];
        quorlen::replaceMemoText(memo, texts[i]);
        useBoxes()[first + i]->setChecked(true);
        listFiles_.forget(first + i);
        quorlen::MemoTidy::of(memo)->tell(pasteNote(columns[i], i == 0 ? columns.size() - fitting : 0));
    }
    Memo1Change(memoList[first]);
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
