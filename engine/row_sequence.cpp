#include "row_sequence.h"

#include <cstring>

namespace quorlen {

namespace {

std::uint64_t extra(MatchType type, bool negative)
{
    return (type == MatchType::Broad ? 0U : 2U) + (negative ? 1U : 0U);
}

RowFormat checked(const std::vector<PaddedLines>& columns, const RowFormat& format)
{
    if (format.file != FileFormat::Lines) {
        if (format.campaign.empty())
            throw FormatError("The campaign name is empty");
        if (format.adGroupColumn) {
            if (*format.adGroupColumn >= columns.size())
                throw FormatError("No column for the ad group");
            const PaddedLines& column = columns[*format.adGroupColumn];
            for (std::int32_t i = 0; i < column.count(); ++i) {
                if (column.line(i).empty())
                    throw FormatError("An empty line cannot name an ad group");
            }
        } else if (format.adGroup.empty() && format.file == FileFormat::GoogleAds && !format.negative) {
            throw FormatError("A Google Ads keyword needs an ad group");
        }
        if (format.file == FileFormat::MicrosoftAds && format.negative) {
            for (MatchType type : format.matches) {
                if (type == MatchType::Broad)
                    throw FormatError("Microsoft Advertising has no broad negative keywords");
            }
        }
    }
    return format;
}

} // namespace

RowSequence::RowSequence(const std::vector<PaddedLines>& columns, const RowFormat& format)
    : combinations_(columns, checked(columns, format).line)
    , format_(format)
    , types_(format.matches)
{
    if (types_.empty())
        types_.push_back(MatchType::Broad);
}

WideCount RowSequence::lineCount() const
{
    return combinations_.lineCount() * WideCount(types_.size());
}

WideCount RowSequence::bytesBefore(const WideCount& n) const
{
    const auto [q, r] = n.divMod(types_.size());
    std::uint64_t extras = 0;
    for (MatchType type : types_)
        extras += extra(type, format_.negative);
    WideCount bytes = combinations_.bytesBefore(q) * WideCount(types_.size()) + q * WideCount(extras);
    if (r != 0) {
        const WideCount length = combinations_.bytesBefore(q + 1) - combinations_.bytesBefore(q);
        for (std::uint64_t t = 0; t < r; ++t)
            bytes += length + WideCount(extra(types_[t], format_.negative));
    }
    return bytes;
}

std::string RowSequence::row(const WideCount& n) const
{
    const auto [q, r] = n.divMod(types_.size());
    std::string line = combinations_.lines(q, 1);
    const std::size_t endSize = format_.line.lineEnd.size();
    std::string keyword = line.substr(0, line.size() - endSize);
    const MatchType type = types_[r];
    if (type == MatchType::Phrase)
        keyword = '"' + keyword + '"';
    else if (type == MatchType::Exact)
        keyword = '[' + keyword + ']';
    if (format_.negative)
        keyword = '-' + keyword;
    return keyword + format_.line.lineEnd;
}

char* RowSequence::form(const WideCount& first, std::uint64_t count, char* out) const
{
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::string bytes = row(first + WideCount(i));
        std::memcpy(out, bytes.data(), bytes.size());
        out += bytes.size();
    }
    return out;
}

std::string RowSequence::lines(const WideCount& first, std::uint64_t count) const
{
    std::string bytes;
    for (std::uint64_t i = 0; i < count; ++i)
        bytes += row(first + WideCount(i));
    return bytes;
}

} // namespace quorlen
