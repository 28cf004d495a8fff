#pragma once

#include "engine/core/line_source.h"
#include "engine/core/wide_count.h"

#include <cstdint>
#include <string>

namespace quorlen {

// A stretch of another source's rows as a sequence of its own, with a head
// before its first row: one file of a run split into files, which imports
// on its own only with the file's header (and the records its rows need).
// The head belongs to row 0 as a file's header does, so a run that starts
// there writes it and a run resumed after it does not, and it is written
// whole or not at all. A stretch from the source's own row 0 brings the
// source's head with it, so `head` is not added there. Arithmetic like the
// source; safe from several threads when the source is.
class HeadedRows final : public LineSource {
public:
    // `rows` must outlive this; `stretch` lies within its rows.
    HeadedRows(const LineSource& rows, std::string head, const LineRange& stretch);

    WideCount lineCount() const override { return stretch_.count; }
    WideCount bytesBefore(const WideCount& n) const override;
    char* form(const WideCount& first, std::uint64_t count, char* out) const override;

private:
    const LineSource& rows_;
    std::string head_;
    LineRange stretch_;
    WideCount bytesBeforeStretch_;
};

} // namespace quorlen
