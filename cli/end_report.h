#pragma once

#include "engine/core/line_source.h"
#include "engine/writer/sequence_writer.h"
#include "environment.h"
#include "options.h"

namespace quorlen::cli {

// Tells the failure or stop that ended a run, then how to finish the job
// (the output holds exactly the lines counted, so the same advice serves
// both), and returns the exit code: 0 when every line was written.
int reportEnd(const Options& options, const Environment& env, const LineRange& range, const WriteResult& result);

} // namespace quorlen::cli
