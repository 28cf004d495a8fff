#pragma once

#include <stdexcept>

namespace quorlen {

// The one failure of reading a table or choosing its column: the message
// names the file and what is wrong with it, ready to be shown as it stands.
class TableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace quorlen
