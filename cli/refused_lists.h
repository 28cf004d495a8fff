#pragma once

#include "engine/rows/row_format.h"
#include "engine/sequence/column_orders.h"
#include "list_reading.h"

#include <string>
#include <vector>

namespace quorlen::cli {

// Refuses a run whose rows would hold text that the file's platform
// refuses or that a spreadsheet opening the file would run as a formula
// (refused_text.h), before anything is opened. A list's line is the data's
// fault, a Failure naming the list and the line; a value of --campaign,
// --ad-group or --separator is the command line's, a UsageFailure. A line
// that is not UTF-8 gets the advice to state its LIST's encoding (`given`:
// the LISTs as given, for its position), with the encoding its lines look
// like when the detector finds one.
void refuseText(const ListColumns& lists, const RowFormat& format, ColumnOrders orders,
                const std::vector<std::string>& given = {});

// Refuses a run that would give an ad group more keywords than it takes
// (overfullAdGroupProblem in ad_group_sizes.h), before anything is opened:
// a Failure naming the fullest and --force, which writes anyway.
void refuseOverfullAdGroups(const ListColumns& lists, const RowFormat& format, ColumnOrders orders);

} // namespace quorlen::cli
