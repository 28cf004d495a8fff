#include "page_figures.h"

#include "engine/limits/list_finding_notes.h"
#include "engine/limits/row_limits.h"
#include "engine/rows/row_source.h"

#include <algorithm>

namespace quorlen::web {

PageFigures pageFigures(const PageLists& lists, const RunChoices& choices, const std::string& output,
                        std::uint64_t previewRows)
{
    PageFigures figures;
    // Over-full ad groups are a figure here, not a refusal.
    RunChoices counted = choices;
    counted.overfullAnyway = true;
    const PageRun run(lists, counted, output, std::size_t{1} << 20);
    figures.rows = run.totalRows();
    figures.bytes = run.totalBytes();
    figures.files = run.fileCount();
    const std::vector<std::size_t> taking = lists.taking();
    const RowFormat format = rowFormatOf(choices, taking);
    const ColumnOrders orders = ordersOf(choices);
    std::vector<PaddedLines> columns = takingColumns(lists, taking);
    figures.adGroups = adGroupSizes(columns, format, figures.rows);
    figures.notes = listFindingNotes(columns, columnNames(taking), format, orders,
                                     "the tidy entry Remove duplicates as the ad platforms see them drops such lines");
    figures.preview = run.rows().lines(WideCount(), std::min<std::uint64_t>(
                                                        previewRows, figures.rows.fitsIn64() ? figures.rows.low64() : previewRows));
    figures.limits = rowLimitCounts(std::move(columns), format, orders, {WideCount(), figures.rows});
    figures.breakingAny = rowsBreakingAnyLimit(figures.limits, figures.adGroups);
    return figures;
}

} // namespace quorlen::web
