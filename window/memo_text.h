#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

class QPlainTextEdit;

namespace quorlen {

// A memo document's raw text (QTextDocument::toRawText) ends each block at
// U+2029, which no block holds, where memo text has '\n'.
inline constexpr QChar kRawBlockEnd{QChar::ParagraphSeparator};

// Calls visit(QStringView) with each block of raw text in order, as views of
// it: every line of the memo, and an empty last one after a final break (an
// empty text is one empty block). One pass over the text, far quicker than
// visiting the document's blocks.
template <typename Visit>
void forEachRawBlock(QStringView raw, Visit&& visit)
{
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = raw.indexOf(kRawBlockEnd, from);
        visit(raw.mid(from, (end < 0 ? raw.size() : end) - from));
        if (end < 0)
            return;
        from = end + 1;
    }
}

// Replaces the whole text of memo by text ('\n' between lines) as one step
// that Undo takes back. A text equal to the memo's own changes nothing and
// reports no change; returns whether the text changed.
bool replaceMemoText(QPlainTextEdit& memo, const QString& text);

} // namespace quorlen
