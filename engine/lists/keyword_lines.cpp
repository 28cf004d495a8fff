#include "engine/lists/keyword_lines.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace quorlen {

std::string_view keywordBytes(std::string_view fileBytes)
{
    return fileBytes.substr(0, fileBytes.find('\0'));
}

bool endsWithBreak(std::string_view fileBytes)
{
    const std::string_view bytes = keywordBytes(fileBytes);
    return !bytes.empty() && (bytes.back() == '\r' || bytes.back() == '\n');
}

PaddedLines keywordLines(std::string_view fileBytes)
{
    const std::string_view bytes = keywordBytes(fileBytes);
    PaddedLines lines;
    std::size_t breaks = 0;
    for (const char c : bytes)
        breaks += (c == '\n' || c == '\r') ? 1 : 0;
    // An estimate (CR LF counts twice); it only sizes the reservation.
    lines.reserve(breaks + 1, bytes.size());

    constexpr auto kMaxLines = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = start;
        while (end < bytes.size() && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        if (++count > kMaxLines)
            throw std::length_error("more than 2147483647 lines");
        lines.append(bytes.substr(start, end - start));
        if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

} // namespace quorlen
