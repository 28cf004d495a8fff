#include "memo_text.h"

#include "busy_cursor.h"

#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>

namespace quorlen {

namespace {

// Whether raw text holds the lines of memo text.
bool sameText(QStringView raw, QStringView text)
{
    if (raw.size() != text.size())
        return false;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QChar r = raw[i];
        if (r != text[i] && !(r == kRawBlockEnd && text[i] == QLatin1Char('\n')))
            return false;
    }
    return true;
}

} // namespace

bool replaceMemoText(QPlainTextEdit& memo, const QString& text)
{
    QTextDocument& document = *memo.document();
    if (sameText(document.toRawText(), text))
        return false;
    // A million lines take seconds to lay in.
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
