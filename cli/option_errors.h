#pragma once

#include <getopt.h>

#include <span>
#include <string>
#include <string_view>

namespace quorlen::cli {

// getopt_long's own messages, formed here (opterr is off) so that they go
// to the run's standard error. `result` is what getopt_long returned ('?'
// or ':'), `shortOption` its optopt and `last` argv[optind - 1];
// `longOptions` is the table it was given, with its closing empty entry,
// so that the options are named in one place.
std::string optionError(std::span<const option> longOptions, int result, int shortOption, std::string_view last);

} // namespace quorlen::cli
