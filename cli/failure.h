#pragma once

#include "environment.h"

#include <stdexcept>
#include <string>

namespace quorlen::cli {

// How a step before the writer ends the run: a Failure is told on one line
// and exits 1; a stop signal exits 128 + its number.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A usage error that shows only once the lists are read (a table without a
// keyword column, or without the column or sheet named; an option's value
// that the lists' rows make wrong): told as parseOptions tells one, with the
// hint to --help, and exits 2.
class UsageFailure : public Failure {
public:
    using Failure::Failure;
};

// A stop signal that came before any line was written: the exit code says
// it all, and there is nothing to resume.
struct StoppedEarly {
    int signal = 0;
};

// Throws StoppedEarly once a stop signal has come.
void stopIfAsked(const Environment& env);

// The system's words for an errno value.
std::string reason(int error);

} // namespace quorlen::cli
