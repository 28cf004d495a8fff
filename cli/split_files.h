#pragma once

#include "engine/core/line_source.h"
#include "engine/core/wide_count.h"
#include "engine/writer/numbered_files.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quorlen::cli {

// A run's rows in numbered files of at most N rows each (--split=N), named
// as NumberedFiles names them. The files are numbered over the part (--part) before --skip and --limit, so file i
// always holds rows (i-1)*N to i*N - 1 of the part: a run resumed with
// --skip goes on in the file where the last one stopped, and every file it
// starts gets the head, the header rows that let each import on its own
// (the first also holds the records the rows need, laterFileHead in
// file_head.h). All arithmetic: no file is looked at to plan them.
class SplitFiles {
public:
    // `part`: the rows of the part; `range`: the rows the run writes, within it.
    SplitFiles(std::string output, std::uint64_t rowsPerFile, const LineRange& part, const LineRange& range);

    // The file numbers the run writes, from 1; none when the range is empty.
    bool empty() const { return range_.count.isZero(); }
    const WideCount& first() const { return first_; }
    const WideCount& last() const { return last_; }

    std::string name(const WideCount& number) const { return files_.name(number); }
    // The file holding row `row` of the rows (within the part).
    WideCount fileOf(const WideCount& row) const { return files_.fileOf(row); }

    struct File {
        LineRange rows;    // the file's rows among the source's
        LineRange written; // of them, those the run writes, counted from the file's first row
    };
    File file(const WideCount& number) const;

    // The bytes of every file the run writes: the rows' bytes, and the head
    // of each file the run starts (a file from the source's row 0 has its
    // own already).
    WideCount bytes(const LineSource& rows, std::size_t headBytes) const;

    // Bytes held now by regular files of the names the run writes, found in
    // their folder: what replacing them frees.
    WideCount heldBytes() const;

    // The files an earlier split left past the last one the run writes
    // (earlier_files.h); none when the run writes none.
    std::vector<std::string> earlierFiles() const;

private:
    NumberedFiles files_; // over the part's rows
    LineRange part_;
    LineRange range_;
    WideCount first_;
    WideCount last_;
};

} // namespace quorlen::cli
