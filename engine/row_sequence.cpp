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

std::string RowSequence::lines(const WideCount& first, std::uint64_t count) const
{
    if (count == 0)
        return {};
    const std::uint64_t k = types_.size();
    const auto [q0, r0] = first.divMod(k);
    const WideCount last = first + WideCount(count - 1);
    const WideCount q1 = last.divMod(k).quotient;
    const std::string combos = combinations_.lines(q0, (q1 - q0).low64() + 1);
    const std::string& end = format_.line.lineEnd;
    std::string bytes;
    std::uint64_t r = r0;
    std::size_t at = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::size_t stop = combos.find(end, at);
        std::string keyword = combos.substr(at, stop - at);
        const MatchType type = types_[r];
        if (format_.negative)
            bytes += '-';
        if (type == MatchType::Phrase)
            bytes += '"' + keyword + '"';
        else if (type == MatchType::Exact)
            bytes += '[' + keyword + ']';
        else
            bytes += keyword;
        bytes += end;
        if (++r == k) {
            r = 0;
            at = stop + end.size();
        }
    }
    return bytes;
}

char* RowSequence::form(const WideCount& first, std::uint64_t count, char* out) const
{
    const std::string bytes = lines(first, count);
    std::memcpy(out, bytes.data(), bytes.size());
    return out + bytes.size();
}

} // namespace quorlen
