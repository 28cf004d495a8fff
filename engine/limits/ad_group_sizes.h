#pragma once

#include "engine/core/padded_lines.h"
#include "engine/core/wide_count.h"
#include "engine/limits/keyword_limits.h"
#include "engine/rows/row_format.h"

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace quorlen {

// How full the ad groups of a run's rows are against kKeywordsPerAdGroup
// (keyword_limits.h). An ad group is a campaign and an ad group name: the
// same name in two campaigns is two ad groups.
struct AdGroupSizes {
    WideCount adGroups;  // the ad groups the rows fill
    WideCount overLimit; // of them, those given more than kKeywordsPerAdGroup rows
    WideCount largest;   // the rows of the fullest
    WideCount pastLimit; // the rows the over-full ones cannot take: each one's rows past kKeywordsPerAdGroup
    // The fullest: its campaign and ad group name as the rows give them,
    // the first of the fullest in the rows' order.
    std::string fullestCampaign;
    std::string fullestAdGroup;

    friend bool operator==(const AdGroupSizes&, const AdGroupSizes&) = default;
};
std::ostream& operator<<(std::ostream& out, const AdGroupSizes& sizes);

// Whether a format's rows belong to ad groups: not lines, nor campaign
// negatives.
bool fillsAdGroups(const RowFormat& format);

// The ad groups of all `rows` rows that a row source makes of the columns
// in a format (every order of them with ColumnOrders::All); nothing when
// the rows belong to no ad group (lines, campaign negatives). The columns
// are those that take part, in the order given, as the format names them.
//
// Every combination of the other columns meets each line of a naming
// column equally often, in every order, so a line's rows are rows / its
// column's lines, and a name's are that times the lines that hold it: the
// count is arithmetic. `rows` is the rows written: with every order, each
// keyword once (OrderedRows) keeps that evenness, since an order keeps or
// leaves out a combination by which of its parts are empty, and a naming
// column has no empty line: each set of parts an order keeps is every line
// of a naming column with the same combinations of the others.
std::optional<AdGroupSizes> adGroupSizes(const std::vector<PaddedLines>& columns, const RowFormat& format,
                                         const WideCount& rows);

// The rows of a selection that break any limit: those breaking a keyword
// limit (LimitCounts::breakingAny) and those the over-full ad groups cannot
// take (pastLimit, over every row the options make, since an ad group takes
// the keywords of every file imported into it), at most the selection's
// rows. A row can be both, and the sum then counts it twice: exact when
// either figure is 0, an upper bound otherwise.
WideCount rowsBreakingAnyLimit(const LimitCounts& rows, const std::optional<AdGroupSizes>& adGroups);

// Why a run that would give an ad group more keywords than it takes is
// refused before anything is opened, naming the fullest ad group and its
// keywords; nothing when every ad group holds them. The front ends add how
// to write anyway.
std::optional<std::string> overfullAdGroupProblem(const std::optional<AdGroupSizes>& adGroups);

} // namespace quorlen
