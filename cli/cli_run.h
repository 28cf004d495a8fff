#pragma once

#include "environment.h"

#include <span>
#include <string>

namespace quorlen::cli {

// The whole command: arguments (without the program name) in, exit code
// out; everything it prints goes to the environment's streams.
int runCli(std::span<const std::string> args, const Environment& environment);

} // namespace quorlen::cli
