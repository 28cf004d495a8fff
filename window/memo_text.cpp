#include "memo_text.h"

#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace quorlen {

namespace {

// The document's raw text separates lines by U+2029 where memo text has '\n'.
bool sameText(QStringView raw, QStringView text)
{
    if (raw.size() != text.size())
        return false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar r = raw[i];
        if (r != text[i] && !(r == QChar::ParagraphSeparator && text[i] == QLatin1Char('\n')))
            return false;
    }
    return true;
}

// A million lines take seconds to lay in; say so with the busy cursor.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

bool replaceMemoText(QPlainTextEdit& memo, const QString& text)
{
    QTextDocument& document = *memo.document();
    if (sameText(document.toRawText(), text))
        return false;
    const BusyCursor busy;
    // One edit block: one change signal, one undo step, and the document is
    // laid out once instead of line by line.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(text);
    cursor.endEditBlock();
    memo.moveCursor(QTextCursor::Start);
    return true;
}

} // namespace quorlen
