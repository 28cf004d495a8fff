#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace quorlen {

// Shows the wait cursor while it lives: around work that may take seconds
// without letting the window's events through (a large file laid into a
// memo, a large memo read whole). Restored on every way out, a failure
// included; guards may nest.
class BusyCursor {
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace quorlen
