#pragma once

#include "engine/core/line_source.h"
#include "engine/figures/progress_meter.h"
#include "engine/rows/headed_rows.h"
#include "engine/rows/row_format.h"
#include "engine/sequence/column_orders.h"
#include "engine/writer/block_cursor.h"
#include "engine/writer/numbered_files.h"
#include "page_lists.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorlen::web {

// What the page's export choices say, as the page's controls hold them.
struct RunChoices {
    std::string format = "lines";  // lines, google-ads, microsoft-ads
    std::string matches;           // a comma list of broad, phrase, exact; empty: bare lines
    bool negative = false;
    std::string campaign;
    int campaignColumn = 0;        // a page column from 1, 0 for none
    std::string adGroup;
    int adGroupColumn = 0;
    bool namesOnly = false;        // the columns above only name: no part of the keyword
    std::string bid;
    std::string finalUrl;
    std::string status;            // empty, enabled or paused
    bool header = true;
    bool adGroupRecords = true;
    bool allOrders = false;
    std::string separator = " ";
    std::string prefix;
    std::string suffix;
    bool lfEnds = false;
    double splitRows = 0;          // rows per file; 0 writes one file
    bool overfullAnyway = false;   // write ad groups past the keywords they take
};

// The RowFormat and orders the choices make over the columns that take
// part; throws FormatError with the user's message for a choice the engine
// refuses.
RowFormat rowFormatOf(const RunChoices& choices, const std::vector<std::size_t>& taking);
ColumnOrders ordersOf(const RunChoices& choices);

// The lines of the columns that take part, and their names ("Keywords 2").
std::vector<PaddedLines> takingColumns(const PageLists& lists, const std::vector<std::size_t>& taking);
std::vector<std::string> columnNames(const std::vector<std::size_t>& taking);

// A GO run handed out in blocks of whole rows, so the caller writes each
// block and asks for the next: not asking again cancels the run, and every
// block ends at a row's end. With split files, blocks never cross a file.
class PageRun {
public:
    // `output` is the name the first (or only) file is given, which names
    // the split files. Throws FormatError as rowFormatOf does, for text the
    // file would refuse, and for ad groups given more keywords than they
    // take unless the choices say to write them anyway.
    PageRun(const PageLists& lists, const RunChoices& choices, const std::string& output, std::size_t blockBytes);

    WideCount totalRows() const { return total_; }
    const LineSource& rows() const { return *rows_; }
    // The bytes the run writes, heads of split files included.
    WideCount totalBytes() const;

    // The files the run writes: 1 without a split.
    std::uint64_t fileCount() const;
    // File n's name, n from 1.
    std::string fileName(std::uint64_t n) const;

    // The next block's bytes, empty at the end; valid until the next call.
    std::span<const char> next();
    // The file (from 1) of the block handed out last.
    std::uint64_t blockFile() const { return file_; }
    // Rows handed out before the last block, and with it.
    WideCount rowsBeforeBlock() const { return before_; }
    WideCount rowsHanded() const { return handed_; }
    // "Done: x%" after the rows handed out.
    std::string doneText() const { return std::string(progress_.text()); }

private:
    // Moves to file n's rows.
    void openFile(std::uint64_t n);

    std::unique_ptr<const LineSource> rows_;
    std::string laterHead_;
    std::optional<NumberedFiles> files_;
    std::unique_ptr<HeadedRows> fileRows_;
    std::unique_ptr<BlockCursor> cursor_;
    std::size_t blockBytes_;
    WideCount total_;
    std::uint64_t file_ = 0;
    WideCount before_;
    WideCount handed_;
    ProgressMeter progress_;
    std::vector<char> buffer_;
};

} // namespace quorlen::web
