#pragma once

#include "engine/core/padded_lines.h"
#include "engine/lists/keyword_slot.h"

#include <QMetaObject>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class QCheckBox;
class QPlainTextEdit;

namespace quorlen {

// Lines of a memo by the memo rule: an empty last line is not counted, so
// "a\n" holds one line and an empty memo none. Constant time.
std::int32_t memoLineCount(const QPlainTextEdit& memo);

// A keyword slot read from a memo and its Use box, live: each query looks at
// the widgets as they are now. The lines are encoded to bytes once and kept
// until the memo's text changes, so a run reads a line by index.
class MemoSlot final : public KeywordSlot {
public:
    MemoSlot(const QPlainTextEdit& memo, const QCheckBox& useBox);
    MemoSlot(const MemoSlot&) = delete;
    MemoSlot& operator=(const MemoSlot&) = delete;
    ~MemoSlot() override;

    bool used() const override;
    std::int32_t lineCount() const override;
    // The whole line, however long.
    std::string_view line(std::int32_t i) const override;
    // Encodes the lines now unless they are kept already, so the cost of a
    // large memo's first read can be paid (and shown) before a run.
    void readLines() const;

private:
    void encodeLines() const;

    const QPlainTextEdit& memo_;
    const QCheckBox& useBox_;
    QMetaObject::Connection textChange_;
    mutable bool encoded_ = false;
    mutable PaddedLines lines_;
};

} // namespace quorlen
