#pragma once

#include <QString>

class QPlainTextEdit;

namespace quorlen {

// Replaces the whole text of memo by text ('\n' between lines) as one step
// that Undo takes back. A text equal to the memo's own changes nothing and
// reports no change; returns whether the text changed.
bool replaceMemoText(QPlainTextEdit& memo, const QString& text);

} // namespace quorlen
