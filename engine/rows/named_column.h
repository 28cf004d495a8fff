#pragma once

#include "engine/core/memory_size.h"
#include "engine/core/padded_lines.h"
#include "engine/core/wide_count.h"
#include "engine/sequence/combination_columns.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// A column whose keyword parts also name each row's campaign or ad group:
// every line prepared once as a CSV field, and the bytes of those names over
// any stretch of combinations found from the combination's digits, as the
// keyword parts' are.
class NamedColumn {
public:
    enum class Names { Campaigns, AdGroups };

    // Throws FormatError when there is no such column or a line is empty.
    NamedColumn(const std::vector<PaddedLines>& columns, std::size_t column, Names names);

    std::size_t column() const { return column_; }
    const char* data(std::uint32_t i) const { return bytes_.data() + starts_[i]; }
    std::uint64_t length(std::uint32_t i) const { return starts_[i + 1] - starts_[i]; }
    std::string_view entry(std::uint32_t i) const { return {data(i), heldSize(length(i))}; }

    // The name bytes of combinations [0, n), n up to the count.
    WideCount bytesBefore(const CombinationColumns& keywords, const WideCount& n) const;

private:
    std::size_t column_ = 0;
    std::string bytes_; // the fields end to end, then kLinePadding
    std::vector<std::uint64_t> starts_{0};
};

} // namespace quorlen
