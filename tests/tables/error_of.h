#pragma once

// The message of the TableError a read throws, for tests that compare it.

#include "tables/table_error.h"

#include <functional>
#include <string>

namespace quorlen::test {

inline std::string errorOf(const std::function<void()>& read)
{
    try {
        read();
    } catch (const TableError& error) {
        return error.what();
    }
    return "no error";
}

} // namespace quorlen::test
