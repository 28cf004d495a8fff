#include "engine/lists/keyword_lines.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace quorlen {

namespace {

bool endsInBreak(std::string_view text)
{
    return !text.empty() && (text.back() == '\r' || text.back() == '\n');
}

PaddedLines splitLines(std::string_view text)
{
    PaddedLines lines;
    std::size_t breaks = 0;
    for (const char c : text)
        breaks += (c == '\n' || c == '\r') ? 1 : 0;
    // An estimate (CR LF counts twice); it only sizes the reservation.
    lines.reserve(breaks + 1, text.size());

    constexpr auto kMaxLines = static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
    std::size_t count = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        if (++count > kMaxLines)
            throw std::length_error("more than 2147483647 lines");
        lines.append(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

} // namespace

KeywordList keywordList(std::string_view fileBytes)
{
    const ListText text(fileBytes);
    const std::string_view bytes = text.bytes();
    return {splitLines(bytes), text.reading(), bytes.size(), endsInBreak(bytes)};
}

PaddedLines keywordLines(std::string_view fileBytes)
{
    return keywordList(fileBytes).lines;
}

bool endsWithBreak(std::string_view fileBytes)
{
    return endsInBreak(ListText(fileBytes).bytes());
}

std::string_view keywordBytes(std::string_view fileBytes)
{
    return fileBytes.substr(0, fileBytes.find('\0'));
}

} // namespace quorlen
