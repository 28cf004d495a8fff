#pragma once

#include <getopt.h>

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorlen::cli {

// A command line that cannot run, in the words told after the program's
// name; parseOptions turns it into exit code 2 and the hint to --help.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// getopt_long's own messages, formed here (opterr is off) so that they go
// to the run's standard error. `result` is what getopt_long returned ('?'
// or ':'), `shortOption` its optopt and `last` argv[optind - 1];
// `longOptions` is the table it was given, with its closing empty entry,
// so that the options are named in one place.
std::string optionError(std::span<const option> longOptions, int result, int shortOption, std::string_view last);

} // namespace quorlen::cli
