#pragma once

#include <atomic>

namespace quorlen::cli {

// Makes SIGINT and SIGTERM set the returned flag to the signal's number (a
// second one ends the process as usual), and lets a closed pipe and a
// file-size limit show as failed writes instead of ending the process.
const std::atomic<int>& catchStopSignals();

} // namespace quorlen::cli
