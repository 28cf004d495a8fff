#pragma once

#include "engine/core/line_format.h"
#include "engine/lists/tidy_rules.h"
#include "engine/rows/row_format.h"
#include "engine/sequence/column_orders.h"
#include "selection.h"
#include "table_options.h"

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace quorlen::cli {

inline constexpr const char* kProgram = "quorlen-cli";

enum class Report { Lines, Count, Size, Check };
enum class Progress { Auto, On, Off };

struct Options {
    std::vector<std::string> lists;  // keyword files in column order; "-" is standard input
    std::vector<TableChoice> tables; // one per LIST: the column and sheet a table LIST is read with
    std::optional<std::string> output; // standard output when absent
    bool append = false;
    bool force = false;
    LineFormat format;
    // Match types, file format, campaign and ad group; its line format is
    // `format`, and its ad group column is adGroupList's column once the
    // lists that take part are known.
    RowFormat rows;
    std::optional<std::size_t> adGroupList; // 1-based among the LISTs given
    ColumnOrders orders = ColumnOrders::Given;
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

// A usage error's exit: the message and the pointer to --help.
Exit usageError(const std::string& message);

// args without the program name.
Parsed parseOptions(std::span<const std::string> args);

} // namespace quorlen::cli
