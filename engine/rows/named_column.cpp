#include "engine/rows/named_column.h"

#include "engine/rows/row_format.h"

namespace quorlen {

NamedColumn::NamedColumn(const std::vector<PaddedLines>& columns, std::size_t column, Names names)
    : column_(column)
{
    const bool campaigns = names == Names::Campaigns;
    if (column >= columns.size())
        throw FormatError("there is no column " + std::to_string(column + 1) + " to name the "
                          + (campaigns ? "campaigns" : "ad groups"));
    const PaddedLines& lines = columns[column];
    for (std::int32_t i = 0; i < lines.count(); ++i) {
        const std::string_view name = lines.line(i);
        if (name.empty())
            throw FormatError("column " + std::to_string(column + 1) + " line " + std::to_string(i + 1)
                              + " is empty: it cannot name " + (campaigns ? "a campaign" : "an ad group"));
        bytes_ += csvField(name);
        starts_.push_back(bytes_.size());
    }
    bytes_.append(kLinePadding, '\0');
}

WideCount NamedColumn::bytesBefore(const CombinationColumns& keywords, const WideCount& n) const
{
    const WideCount& after = keywords.after(column_);
    if (n == keywords.combinationCount()) {
        WideCount rounds(1);
        for (std::size_t j = 0; j < column_; ++j)
            rounds *= WideCount(keywords.count(j));
        return rounds * WideCount(starts_.back()) * after;
    }
    // The combinations before n: whole rounds of the column and of every
    // column after it, then whole steps of its digit, then the rest at its
    // current entry.
    const Digits digits = keywords.digitsOf(n);
    WideCount rounds;
    for (std::size_t j = 0; j < column_; ++j)
        rounds = rounds * WideCount(keywords.count(j)) + WideCount(digits[j]);
    WideCount rest;
    for (std::size_t j = column_ + 1; j < keywords.size(); ++j)
        rest += WideCount(digits[j]) * keywords.after(j);
    const std::uint32_t d = digits[column_];
    return rounds * WideCount(starts_.back()) * after + WideCount(starts_[d]) * after + WideCount(length(d)) * rest;
}

} // namespace quorlen
