#pragma once

#include "engine/core/line_source.h"
#include "engine/writer/sequence_writer.h"
#include "environment.h"
#include "options.h"

#include <string>

namespace quorlen::cli {

// Where a run's lines went, in the end report's words.
struct EndPlace {
    std::string failure;  // what a failure names: "Cannot write file out.txt"
    std::string holding;  // after "N of M lines": "are in out.txt", "went to standard output"
    std::string goesOnIn; // with --split: the file that a resumed run goes on in
};

// Where a run without --split writes: its output file or standard output.
EndPlace outputPlace(const Options& options);

// Tells the failure or stop that ended a run, then how to finish the job
// (the output holds exactly the lines counted, so the same advice serves
// both), and returns the exit code: 0 when every line was written.
int reportEnd(const Options& options, const Environment& env, const LineRange& range, const WriteResult& result,
              const EndPlace& place);

} // namespace quorlen::cli
