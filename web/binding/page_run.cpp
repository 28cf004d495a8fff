#include "page_run.h"

#include "engine/limits/ad_group_sizes.h"
#include "engine/rows/file_head.h"
#include "engine/rows/refused_text.h"
#include "engine/rows/row_source.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace quorlen::web {

namespace {

std::vector<MatchType> matchTypes(std::string_view list)
{
    std::vector<MatchType> types;
    while (!list.empty()) {
        const std::size_t comma = std::min(list.find(','), list.size());
        const std::string_view name = list.substr(0, comma);
        list.remove_prefix(std::min(comma + 1, list.size()));
        const auto type = matchTypeNamed(name);
        if (!type)
            throw FormatError("unknown match type '" + std::string(name) + "'");
        types.push_back(*type);
    }
    return types;
}

// A page column (from 1) that names campaigns or ad groups, among the
// columns taking part.
std::optional<std::size_t> columnAmong(int pageColumn, const std::vector<std::size_t>& taking, const char* what)
{
    if (pageColumn <= 0)
        return std::nullopt;
    const auto at = std::find(taking.begin(), taking.end(), static_cast<std::size_t>(pageColumn - 1));
    if (at == taking.end())
        throw FormatError("Keywords " + std::to_string(pageColumn) + " names the " + what
                          + " but takes no part: tick its Use box and give it a line");
    return static_cast<std::size_t>(at - taking.begin());
}

// What keeps the lists from being written in this format, in the page's
// words; nothing when they can be.
std::optional<std::string> refusal(const std::vector<PaddedLines>& columns, const std::vector<std::size_t>& taking,
                                   const RowFormat& format, ColumnOrders orders)
{
    const std::optional<RefusedText> refused = findRefusedText(columns, format, orders);
    if (!refused)
        return std::nullopt;
    switch (refused->source) {
    case RefusedText::Source::Line:
        return refusalMessage(*refused, columnNames(taking),
                              "remove the match-type notation (the column's tidy entries do) and choose the "
                              "match types in the export choices");
    case RefusedText::Source::Campaign: return "the campaign " + refused->reason;
    case RefusedText::Source::AdGroup: return "the ad group " + refused->reason;
    case RefusedText::Source::Separator: return "the separator " + refused->reason;
    }
    return refused->reason;
}

} // namespace

std::vector<PaddedLines> takingColumns(const PageLists& lists, const std::vector<std::size_t>& taking)
{
    std::vector<PaddedLines> columns;
    for (const std::size_t k : taking)
        columns.push_back(lists.lines(k));
    return columns;
}

std::vector<std::string> columnNames(const std::vector<std::size_t>& taking)
{
    std::vector<std::string> names;
    for (const std::size_t k : taking)
        names.push_back("Keywords " + std::to_string(k + 1));
    return names;
}

ColumnOrders ordersOf(const RunChoices& choices)
{
    return choices.allOrders ? ColumnOrders::All : ColumnOrders::Given;
}

RowFormat rowFormatOf(const RunChoices& c, const std::vector<std::size_t>& taking)
{
    RowFormat format;
    const auto file = fileFormatNamed(c.format);
    if (!file)
        throw FormatError("unknown format '" + c.format + "'");
    format.file = *file;
    format.matches = matchTypes(c.matches);
    format.negative = c.negative;
    format.campaign = c.campaign;
    format.campaignColumn = columnAmong(c.campaignColumn, taking, "campaigns");
    format.adGroup = c.adGroup;
    format.adGroupColumn = columnAmong(c.adGroupColumn, taking, "ad groups");
    format.campaignNamesOnly = c.namesOnly && format.campaignColumn;
    format.adGroupNamesOnly = c.namesOnly && format.adGroupColumn;
    format.bid = c.bid;
    format.finalUrl = c.finalUrl;
    if (c.status == "paused")
        format.status = KeywordStatus::Paused;
    else if (c.status == "enabled")
        format.status = KeywordStatus::Enabled;
    format.header = c.header;
    format.createAdGroups = c.adGroupRecords;
    format.line.separator = c.separator;
    format.line.prefix = c.prefix;
    format.line.suffix = c.suffix;
    format.line.lineEnd = c.lfEnds ? "\n" : "\r\n";
    if (const auto problem = formatProblem(format))
        throw FormatError(formatProblemText(*problem, format));
    return format;
}

PageRun::PageRun(const PageLists& lists, const RunChoices& choices, const std::string& output, std::size_t blockBytes)
    : blockBytes_(blockBytes), progress_(1.0, ".")
{
    const std::vector<std::size_t> taking = lists.taking();
    const RowFormat format = rowFormatOf(choices, taking);
    std::vector<PaddedLines> columns = takingColumns(lists, taking);
    if (const auto refused = refusal(columns, taking, format, ordersOf(choices)))
        throw FormatError(*refused);
    if (!choices.overfullAnyway && fillsAdGroups(format)) {
        const WideCount rows = makeRowSource(columns, format, ordersOf(choices))->lineCount();
        if (const auto problem = overfullAdGroupProblem(adGroupSizes(columns, format, rows)))
            throw FormatError(*problem + "; tick Write over-full ad groups anyway to write them");
    }
    rows_ = makeRowSource(std::move(columns), format, ordersOf(choices));
    total_ = rows_->lineCount();
    progress_ = ProgressMeter(total_.toDouble(), ".");
    if (choices.splitRows >= 1) {
        if (!(choices.splitRows <= 9.007199254740992e15))
            throw FormatError("rows per file: at most 9007199254740992");
        laterHead_ = laterFileHead(format);
        files_.emplace(output, static_cast<std::uint64_t>(std::floor(choices.splitRows)), total_);
    }
    openFile(1);
}

WideCount PageRun::totalBytes() const
{
    WideCount bytes = rows_->bytesOf({WideCount(), total_});
    if (files_ && !files_->count().isZero())
        bytes += (files_->count() - WideCount(1)) * WideCount(laterHead_.size());
    return bytes;
}

std::uint64_t PageRun::fileCount() const
{
    if (!files_)
        return 1;
    return files_->count().isZero() ? 1 : files_->count().low64();
}

std::string PageRun::fileName(std::uint64_t n) const
{
    return files_ ? files_->name(WideCount(n)) : std::string();
}

void PageRun::openFile(std::uint64_t n)
{
    file_ = n;
    if (!files_ || files_->count().isZero()) {
        cursor_ = std::make_unique<BlockCursor>(*rows_, LineRange{WideCount(), total_}, blockBytes_);
        return;
    }
    const LineRange rows = files_->rows(WideCount(n));
    cursor_.reset();
    fileRows_ = std::make_unique<HeadedRows>(*rows_, laterHead_, rows);
    cursor_ = std::make_unique<BlockCursor>(*fileRows_, LineRange{WideCount(), rows.count}, blockBytes_);
}

std::span<const char> PageRun::next()
{
    before_ = handed_;
    std::optional<Block> block = cursor_->take();
    while (!block && file_ < fileCount()) {
        openFile(file_ + 1);
        block = cursor_->take();
    }
    if (!block)
        return {};
    const LineSource& source = fileRows_ ? static_cast<const LineSource&>(*fileRows_) : *rows_;
    buffer_.resize(block->bytes + kLinePadding);
    source.form(block->first, block->count, buffer_.data());
    handed_ += WideCount(block->count);
    progress_.addLines(block->count);
    return {buffer_.data(), block->bytes};
}

} // namespace quorlen::web
