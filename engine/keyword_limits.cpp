#include "keyword_limits.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>

namespace quorlen {

namespace {

// What a keyword's limits depend on, capped just past the limits.
struct Shape {
    std::uint32_t chars = 0;
    std::uint32_t words = 0;
    bool empty = true;
    auto operator<=>(const Shape&) const = default;
};

constexpr std::uint32_t kCharCap = 101;
constexpr std::uint32_t kWordCap = 11;

Shape shapeOf(std::string_view text)
{
    Shape shape;
    bool inWord = false;
    for (char c : text) {
        shape.chars += (static_cast<unsigned char>(c) & 0xC0U) != 0x80U ? 1 : 0;
        const bool blank = c == ' ';
        shape.words += (!blank && !inWord) ? 1 : 0;
        inWord = !blank;
    }
    shape.chars = std::min(shape.chars, kCharCap);
    shape.words = std::min(shape.words, kWordCap);
    shape.empty = text.empty();
    return shape;
}

} // namespace

LimitCounts countLimitBreaks(const std::vector<PaddedLines>& columns, std::string_view separator)
{
    const Shape gap = shapeOf(separator);
    std::map<Shape, WideCount> keywords{{Shape{}, WideCount(1)}};
    for (const PaddedLines& column : columns) {
        std::map<Shape, WideCount> lines;
        for (std::int32_t i = 0; i < column.count(); ++i)
            lines[shapeOf(column.line(i))] += WideCount(1);
        std::map<Shape, WideCount> next;
        for (const auto& [head, n] : keywords) {
            for (const auto& [tail, m] : lines) {
                Shape joined = head;
                if (!tail.empty) {
                    const bool apart = !head.empty;
                    joined.chars = std::min(kCharCap, head.chars + tail.chars + (apart ? gap.chars : 0));
                    joined.words = std::min(kWordCap, head.words + tail.words);
                    joined.empty = false;
                }
                next[joined] += n * m;
            }
        }
        keywords = std::move(next);
    }
    LimitCounts counts;
    for (const auto& [shape, n] : keywords) {
        const bool long80 = shape.chars > 80;
        const bool many = shape.words > 10;
        counts.keywords += n;
        counts.over80Chars += long80 ? n : WideCount();
        counts.over10Words += many ? n : WideCount();
        counts.overGoogle += (long80 || many) ? n : WideCount();
        counts.over100Chars += shape.chars > 100 ? n : WideCount();
    }
    return counts;
}

} // namespace quorlen
