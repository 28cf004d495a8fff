#pragma once

#include "environment.h"

#include <string>
#include <string_view>

namespace quorlen::cli {

// Bytes on standard error: when that fails there is nowhere left to tell.
void say(int fd, std::string_view text);

// A result on standard output; a reader that has gone is no failure, any
// other write error is a Failure.
void answer(int fd, std::string_view text);

// One message line on standard error, after the program's name.
void tell(const Environment& env, const std::string& message);

} // namespace quorlen::cli
