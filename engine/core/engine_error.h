#pragma once

#include <stdexcept>
#include <string>

namespace quorlen {

// The one failure the engine reports: its message names the file and the
// system's reason, ready to be shown to the user as it stands.
class EngineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace quorlen
