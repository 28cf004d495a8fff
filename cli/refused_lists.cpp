#include "refused_lists.h"

#include "engine/limits/ad_group_sizes.h"
#include "engine/rows/refused_text.h"
#include "engine/rows/row_source.h"
#include "failure.h"
#include "tables/legacy_encoding.h"

#include <algorithm>
#include <string>

namespace quorlen::cli {

namespace {

// What to do about a list that is not UTF-8: state its encoding, with the
// one its lines look like when the detector finds one that decodes them.
std::string encodingAdvice(const PaddedLines& lines, const std::string& name, const std::vector<std::string>& given)
{
    std::string text;
    for (std::int32_t i = 0; i < lines.count(); ++i)
        text.append(lines.line(i)).push_back('\n');
    const auto detected = decodeDetected(text);
    const auto at = std::find(given.begin(), given.end(), name);
    const std::string list =
        given.size() > 1 && at != given.end() ? std::to_string(at - given.begin() + 1) + ":" : std::string();
    return "; state the list's encoding with --encoding=" + list + "NAME"
         + (detected ? " (its lines look like " + detected->encoding + ")" : std::string());
}

} // namespace

void refuseText(const ListColumns& lists, const RowFormat& format, ColumnOrders orders,
                const std::vector<std::string>& given)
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
                                     "choose the match types with --match")
                      + (refused->notUtf8 ? encodingAdvice(lists.columns[refused->column], lists.names[refused->column], given)
                                          : std::string()));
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
