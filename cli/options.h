#pragma once

#include "line_format.h"
#include "tidy_rules.h"
#include "wide_count.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace quorlen::cli {

inline constexpr const char* kProgram = "quorlen-cli";

// Which lines of the whole sequence a run writes: part K of N first, then
// skip and limit inside that part.
struct Selection {
    std::uint64_t part = 1;
    std::uint64_t parts = 1;
    WideCount skip;
    std::optional<WideCount> limit;
};

enum class Report { Lines, Count, Size };
enum class Progress { Auto, On, Off };

struct Options {
    std::vector<std::string> lists;  // keyword files in column order; "-" is standard input
    std::optional<std::string> output; // standard output when absent
    bool append = false;
    bool force = false;
    LineFormat format;
    Selection selection;
    Report report = Report::Lines;
    Progress progress = Progress::Auto;
    unsigned jobs = 0; // 0: one per core the process may use
    TidyRules tidy;    // applied to each list as it is read
    bool quiet = false; // no notes on standard error
};

// What the command line asks for: a run, or a text to print and an exit code
// (help, version, or a usage error with its message).
struct Exit {
    int code = 0;
    std::string out; // for standard output
    std::string err; // for standard error
};
using Parsed = std::variant<Options, Exit>;

// args without the program name.
Parsed parseOptions(std::span<const std::string> args);

std::string helpText();

} // namespace quorlen::cli
