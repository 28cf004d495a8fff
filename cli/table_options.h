#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen::cli {

// A --column or --sheet that does not fit the LISTs: its message is the
// usage error's.
class TableOptionError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// "K:VALUE" with K a LIST's position (one digit, 1 to 5) targets that LIST;
// anything else is a value for every LIST it applies to. A value that
// itself starts so is given with its LIST's position in front ("1:2:30").
struct Targeted {
    std::optional<std::size_t> list;
    std::string_view value;
};
Targeted targeted(std::string_view text);

// How one table LIST is read: its column (by header or number; the keyword
// column's guess when absent) and a workbook's sheet (the first when absent).
struct TableChoice {
    std::optional<std::string> column;
    std::optional<std::string> sheet;
    bool operator==(const TableChoice&) const = default;
};

// --column and --sheet as given: a value for every table LIST, or one for
// the LIST at a position ("2:Keyword"). Positions rather than file names
// pick a LIST, so no file name is ever parsed: a name may hold a colon.
struct TableOptions {
    TableChoice every;
    std::map<std::size_t, TableChoice> byList; // by 1-based LIST position

    // A later value replaces an earlier one for the same LISTs. Throw
    // TableOptionError for an empty value.
    void addColumn(std::string_view value);
    void addSheet(std::string_view value);

    // Each LIST's choice, the positioned ones over those for every LIST.
    // Throws TableOptionError when an option names a LIST that is not
    // given or is no table (no workbook for --sheet), or applies to every
    // table LIST and none is one.
    std::vector<TableChoice> resolve(const std::vector<std::string>& lists) const;
};

} // namespace quorlen::cli
