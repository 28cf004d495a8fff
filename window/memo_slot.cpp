#include "memo_slot.h"

#include "ansi_text.h"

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
    if (!encoded_)
        encodeLines();
    if (i < 0 || static_cast<std::size_t>(i) + 1 >= starts_.size())
        return {};
    const auto index = static_cast<std::size_t>(i);
    return std::string_view(bytes_).substr(starts_[index], starts_[index + 1] - starts_[index]);
}

void MemoSlot::encodeLines() const
{
    // The raw text separates blocks by U+2029, which a block itself never
    // holds; one pass over it is far quicker than visiting every block.
    const QString raw = memo_.document()->toRawText();
    bytes_.clear();
    bytes_.reserve(static_cast<std::size_t>(raw.size()));
    starts_.clear();
    starts_.reserve(static_cast<std::size_t>(memo_.document()->blockCount()) + 1);
    qsizetype from = 0;
    for (;;) {
        starts_.push_back(bytes_.size());
        const qsizetype end = raw.indexOf(QChar::ParagraphSeparator, from);
        appendBytesOfText(bytes_, QStringView(raw).mid(from, (end < 0 ? raw.size() : end) - from));
        if (end < 0)
            break;
        from = end + 1;
    }
    starts_.push_back(bytes_.size());
    // The run copies lines in whole blocks and may read this far past one.
    bytes_.append(kLinePadding, '\0');
    encoded_ = true;
}

} // namespace quorlen
