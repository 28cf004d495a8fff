#pragma once

#include "engine/core/line_format.h"
#include "engine/lists/tidy_rules.h"
#include "engine/rows/row_format.h"
#include "engine/sequence/column_orders.h"
#include "selection.h"
#include "table_options.h"

#include <cstdint>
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
    std::vector<std::optional<std::string>> encodings; // one per LIST: the encoding --encoding states for it
    std::optional<std::string> output; // standard output when absent
    bool append = false;
    bool force = false;
    LineFormat format;
    // Match types, file format, campaign, ad group and the keywords' values;
    // its line format is `format`, and its campaign and ad group columns are
    // those of campaignList and adGroupList once the lists that take part
    // are known (row_options.h).
    RowFormat rows;
    std::optional<std::size_t> campaignList; // 1-based among the LISTs given
    std::optional<std::size_t> adGroupList;  // 1-based among the LISTs given
    bool namesOnly = false; // those lists name and are no part of the keyword
    // Rows per file: the output goes to numbered files named after `output`.
    std::optional<std::uint64_t> splitRows;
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

// args without the program name.
Parsed parseOptions(std::span<const std::string> args);

// A usage error: the message after the program's name, the hint to --help
// and exit code 2.
Exit usageExit(const std::string& message);

} // namespace quorlen::cli
