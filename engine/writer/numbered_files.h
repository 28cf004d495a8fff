#pragma once

#include "engine/core/line_source.h"
#include "engine/core/wide_count.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quorlen {

// A run's rows as numbered files of at most N rows each instead of one
// output, the way the command line's --split names them: keywords.csv
// gives keywords-0001.csv, keywords-0002.csv, ... (a name without a suffix
// gets the number at its end; a leading dot names a hidden file, not a
// suffix), with as many digits as the last file's number needs, four at
// least. File i holds rows (i-1)*N to i*N - 1. All arithmetic.
class NumberedFiles {
public:
    // rowsPerFile > 0 (std::invalid_argument otherwise).
    NumberedFiles(std::string_view output, std::uint64_t rowsPerFile, const WideCount& rows);

    // How many files the rows take: none for no rows.
    const WideCount& count() const { return count_; }
    // File `number`, from 1 to count().
    std::string name(const WideCount& number) const;
    LineRange rows(const WideCount& number) const;
    // The number of the file that holds row `row` (below the row count).
    WideCount fileOf(const WideCount& row) const { return row.divMod(rowsPerFile_).quotient + WideCount(1); }

    // The folder the files are in ("." when the output names none), and
    // the number of the file that an entry of it is, if it is one of them.
    std::string folder() const;
    std::optional<WideCount> numberOf(std::string_view entry) const;
    // The same for any number, past count() too: a file an earlier split
    // into more files left.
    std::optional<WideCount> anyNumberOf(std::string_view entry) const;

private:
    std::string stem_;   // the output without its suffix
    std::size_t base_;   // where the stem's file name starts
    std::string suffix_; // ".csv", or empty
    std::size_t digits_ = 4;
    std::uint64_t rowsPerFile_;
    WideCount rows_;
    WideCount count_;
};

} // namespace quorlen
