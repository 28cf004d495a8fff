#pragma once

#include "tables/table_error.h"

#include <functional>
#include <utility>

namespace quorlen {

// Reading a table was stopped by the person or a signal; not a fault of the
// file, so a front end tells it apart from other TableErrors.
class TableReadStopped : public TableError {
public:
    TableReadStopped() : TableError("reading the table was stopped") {}
};

// What a long table read asks between pieces of work (a chunk of XML, a
// stretch of CSV rows), so a Cancel or Ctrl+C ends it at once. The default
// never stops.
class ReadStop {
public:
    ReadStop() = default;
    explicit ReadStop(std::function<bool()> requested) : requested_(std::move(requested)) {}

    bool requested() const { return requested_ && requested_(); }
    void check() const
    {
        if (requested())
            throw TableReadStopped();
    }

private:
    std::function<bool()> requested_;
};

} // namespace quorlen
