#pragma once

namespace quorlen {

// How a run ended, for the window's live run and the block writer alike: a
// failure is an exception (live run) or an errno in the result (writer).
enum class RunEnd { Completed, Stopped };

} // namespace quorlen
