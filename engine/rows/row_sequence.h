#pragma once

#include "engine/core/line_source.h"
#include "engine/core/padded_lines.h"
#include "engine/core/wide_count.h"
#include "engine/rows/named_column.h"
#include "engine/rows/row_format.h"
#include "engine/sequence/combination_columns.h"
#include "engine/sequence/combination_sequence.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorlen {

// The output rows of fixed columns in a row format, as an indexed sequence:
// row r is match type r mod k of combination r div k (k match types), and a
// file's header belongs to row 0, so any stretch of rows can be formed on
// its own and placed at its exact byte offset. A campaign or ad group named
// by a column is that column's part, like the keyword's own parts; a column
// that only names gives the keyword an empty part and keeps its place in
// the combination's digits, so every keyword meets every name. Bare
// lines are the combination sequence itself. Safe to use from several threads.
class RowSequence final : public LineSource {
public:
    // The columns that take part, in order, each with at least one line.
    // Throws FormatError for a format that cannot be written with them.
    RowSequence(const std::vector<PaddedLines>& columns, const RowFormat& format);

    WideCount lineCount() const override; // rows
    WideCount bytesBefore(const WideCount& n) const override;
    char* form(const WideCount& first, std::uint64_t count, char* out) const override;

private:
    // The name bytes (campaigns and ad groups from columns) of combinations [0, n).
    WideCount nameBytesBefore(const WideCount& combination) const;
    WideCount rowBytes(const WideCount& combination, std::size_t types) const;
    char* formRows(const WideCount& combination, std::uint64_t combinations, std::size_t fromType,
                   std::size_t toType, char* out) const;

    std::optional<CombinationSequence> bare_;
    RowPieces pieces_;
    std::vector<std::string> paddedEnds_; // each type's end, then kLinePadding
    std::optional<CombinationColumns> keywords_;
    std::optional<NamedColumn> campaigns_;
    std::optional<NamedColumn> adGroups_;
    std::size_t constantsPerCombination_ = 0;
    WideCount rowCount_;
};

} // namespace quorlen
