#include "memo_slot.h"

#include "ansi_text.h"
#include "memo_text.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

namespace quorlen {

std::int32_t memoLineCount(const QPlainTextEdit& memo)
{
    const QTextDocument& document = *memo.document();
    // A block's length counts its break, so an empty block has length 1.
    const bool lastEmpty = document.lastBlock().length() <= 1;
    return document.blockCount() - (lastEmpty ? 1 : 0);
}

MemoSlot::MemoSlot(const QPlainTextEdit& memo, const QCheckBox& useBox)
    : memo_(memo), useBox_(useBox)
{
    // contentsChange comes before the editor's textChanged, so anything that
    // reacts to an edit already reads the new lines.
    textChange_ = QObject::connect(memo.document(), &QTextDocument::contentsChange, &memo,
                                   [this] { encoded_ = false; });
}

MemoSlot::~MemoSlot()
{
    QObject::disconnect(textChange_);
}

bool MemoSlot::used() const
{
    return useBox_.isChecked();
}

std::int32_t MemoSlot::lineCount() const
{
    return memoLineCount(memo_);
}

std::string_view MemoSlot::line(std::int32_t i) const
{
    // Checked here rather than through readLines(): this runs for every line.
    if (!encoded_) [[unlikely]]
        encodeLines();
    return lines_.line(i);
}

void MemoSlot::readLines() const
{
    if (!encoded_)
        encodeLines();
}

void MemoSlot::encodeLines() const
{
    const QString raw = memo_.document()->toRawText();
    lines_ = PaddedLines();
    lines_.reserve(static_cast<std::size_t>(memo_.document()->blockCount()), static_cast<std::size_t>(raw.size()));
    forEachRawBlock(raw, [this](QStringView text) {
        lines_.appendWith([text](std::string& out) { appendBytesOfText(out, text); });
    });
    encoded_ = true;
}

} // namespace quorlen
