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
    const std::size_t base = slash == std::string_view::npos ? 0 : slash + 1;
    const std::size_t dot = output.rfind('.');
    const bool suffixed = dot != std::string_view::npos && dot > base;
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

} // namespace quorlen
