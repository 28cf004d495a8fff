#pragma once

#include "engine/core/line_source.h"
#include "environment.h"
#include "options.h"

#include <string>

namespace quorlen::cli {

// Writes the range of `rows` where the options send it: standard output,
// the output file, or with --split the output's numbered files, each file
// the run starts beginning with `head`. Checks the space first, shows
// progress where it should, and returns the exit code after the end report.
// `part` is the rows of the part that the split files are numbered over.
int writeOutput(const Options& options, const Environment& env, const LineSource& rows, const LineRange& part,
                const LineRange& range, const std::string& head);

} // namespace quorlen::cli
