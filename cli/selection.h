#pragma once

#include "engine/core/line_source.h"
#include "engine/core/wide_count.h"

#include <optional>

namespace quorlen::cli {

// Which lines of the whole sequence a run writes: part K of N first, then
// skip and limit inside that part.
struct Selection {
    WideCount part = 1;
    WideCount parts = 1;
    WideCount skip;
    std::optional<WideCount> limit;
};

// The lines the selection picks out of a sequence of `total` lines: part K
// of N is lines floor((K-1)*total/N) to floor(K*total/N) - 1, exact at any
// size, so parts 1..N put together are the whole sequence.
LineRange selectedRange(const Selection& selection, const WideCount& total);

// The part alone (K of N), before --skip and --limit.
LineRange partRange(const Selection& selection, const WideCount& total);

// The selection options that write what a run left unwritten when it
// ended after `written` of the range's lines, to be added to the same
// command with the output appended to.
struct Resume {
    WideCount skip;
    std::optional<WideCount> limit; // only when the run had a limit
};
Resume resumeAfter(const Selection& selection, const LineRange& range, const WideCount& written);

} // namespace quorlen::cli
