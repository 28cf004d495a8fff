#include "engine/writer/numbered_files.h"

#include <algorithm>
#include <stdexcept>

namespace quorlen {

NumberedFiles::NumberedFiles(std::string_view output, std::uint64_t rowsPerFile, const WideCount& rows)
    : rowsPerFile_(rowsPerFile), rows_(rows)
{
    if (rowsPerFile == 0)
        throw std::invalid_argument("files of no rows");
    const std::size_t slash = output.rfind('/');
    base_ = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = output.rfind('.');
    const bool suffixed = dot != std::string_view::npos && dot > base_;
    stem_ = output.substr(0, suffixed ? dot : std::string_view::npos);
    suffix_ = suffixed ? output.substr(dot) : std::string_view();
    const WideCount::Division files = rows.divMod(rowsPerFile);
    count_ = files.quotient + WideCount(files.remainder > 0 ? 1 : 0);
    digits_ = std::max<std::size_t>(4, count_.toString().size());
}

std::string NumberedFiles::name(const WideCount& number) const
{
    std::string digits = number.toString();
    if (digits.size() < digits_)
        digits.insert(0, digits_ - digits.size(), '0');
    return stem_ + "-" + digits + suffix_;
}

LineRange NumberedFiles::rows(const WideCount& number) const
{
    if (number.isZero() || number > count_)
        throw std::out_of_range("no such file");
    const WideCount first = (number - WideCount(1)) * WideCount(rowsPerFile_);
    return {first, min(rows_ - first, WideCount(rowsPerFile_))};
}

std::string NumberedFiles::folder() const
{
    return base_ == 0 ? "." : base_ == 1 ? "/" : stem_.substr(0, base_ - 1);
}

std::optional<WideCount> NumberedFiles::numberOf(std::string_view entry) const
{
    const auto number = anyNumberOf(entry);
    if (!number || *number > count_)
        return std::nullopt;
    return number;
}

std::optional<WideCount> NumberedFiles::anyNumberOf(std::string_view entry) const
{
    const std::string_view prefix = std::string_view(stem_).substr(base_);
    if (entry.size() != prefix.size() + 1 + digits_ + suffix_.size() || !entry.starts_with(prefix)
        || entry[prefix.size()] != '-' || !entry.ends_with(suffix_))
        return std::nullopt;
    const std::string_view digits = entry.substr(prefix.size() + 1, digits_);
    if (digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    const auto number = WideCount::parse(digits);
    if (!number || number->isZero())
        return std::nullopt;
    return number;
}

} // namespace quorlen
