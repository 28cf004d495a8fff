#include "refused_lists.h"

#include "engine/limits/ad_group_sizes.h"
#include "engine/rows/refused_text.h"
#include "engine/rows/row_source.h"
#include "failure.h"

#include <string>

namespace quorlen::cli {

void refuseText(const ListColumns& lists, const RowFormat& format, ColumnOrders orders)
{
    auto refused = findRefusedText(lists.columns, format, orders);
    if (!refused)
        return;
    if (refused->source == RefusedText::Source::Line)
        refused->line = lists.givenLine(refused->column, refused->line);
    switch (refused->source) {
    case RefusedText::Source::Line:
        throw Failure(refusalMessage(*refused, lists.names,
                                     "remove the match-type notation (--strip-notation does); "
                                     "choose the match types with --match"));
    case RefusedText::Source::Campaign: throw UsageFailure("--campaign " + refused->reason);
    case RefusedText::Source::AdGroup: throw UsageFailure("--ad-group " + refused->reason);
    case RefusedText::Source::Separator: throw UsageFailure("--separator " + refused->reason);
    }
}

void refuseOverfullAdGroups(const ListColumns& lists, const RowFormat& format, ColumnOrders orders)
{
    if (!fillsAdGroups(format))
        return; // no copy of the lists to count the rows
    std::optional<std::string> problem;
    try {
        const WideCount rows = makeRowSource(lists.columns, format, orders)->lineCount();
        problem = overfullAdGroupProblem(adGroupSizes(lists.columns, format, rows));
    } catch (const FormatError& e) {
        throw Failure(e.what());
    }
    if (problem)
        throw Failure(*problem + "; use --force to write anyway");
}

} // namespace quorlen::cli
