#pragma once

#include <string>

namespace quorlen::cli {

// What --help prints; the manual page is made from it too.
std::string helpText();

} // namespace quorlen::cli
