#pragma once

#include "engine/core/padded_lines.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace quorlen {

// A list's lines split into empty ones (a part left out) and non-empty
// ones, as prefix counts, and optionally the prefix sums of what each
// non-empty line weighs (the bytes it adds to a row; an empty line adds
// none). That is all that telling a combination's repeats in other column
// orders apart, and counting them, needs of a list. Immutable, so safe to
// share between threads.
class LineClasses {
public:
    // Weighs a non-empty line.
    using Weight = std::function<std::uint64_t(std::string_view)>;

    // Every line weighs nothing when no weight is given.
    explicit LineClasses(const PaddedLines& lines, const Weight& weightOf = {});
    // A list that gives every combination an empty part yet still adds
    // bytes to its rows (a list that only names ad groups): each line is
    // empty and weighs weightOf(line).
    static LineClasses emptyParts(const PaddedLines& lines, const Weight& weightOf);

    std::uint32_t count() const { return static_cast<std::uint32_t>(emptiesBefore_.size() - 1); }
    std::uint32_t empties() const { return emptiesBefore_.back(); }
    std::uint32_t nonEmpties() const { return count() - empties(); }
    // Of lines [0, d), d up to count().
    std::uint32_t emptiesBefore(std::uint32_t d) const { return emptiesBefore_[d]; }
    std::uint32_t nonEmptiesBefore(std::uint32_t d) const { return d - emptiesBefore_[d]; }
    std::uint32_t before(bool nonEmpty, std::uint32_t d) const { return nonEmpty ? nonEmptiesBefore(d) : emptiesBefore(d); }
    std::uint32_t inClass(bool nonEmpty) const { return before(nonEmpty, count()); }
    // The weight of the non-empty lines of [0, d), and of them all.
    std::uint64_t weightBefore(std::uint32_t d) const { return weightBefore_.empty() ? 0 : weightBefore_[d]; }
    std::uint64_t weight() const { return weightBefore(count()); }
    // The same of the empty lines, which weigh nothing but in emptyParts.
    std::uint64_t emptyWeightBefore(std::uint32_t d) const { return emptyWeightBefore_.empty() ? 0 : emptyWeightBefore_[d]; }
    std::uint64_t emptyWeight() const { return emptyWeightBefore(count()); }

    bool isEmpty(std::uint32_t i) const { return emptiesBefore_[i + 1] != emptiesBefore_[i]; }
    // Line i's weight, empty or not.
    std::uint64_t weightOf(std::uint32_t i) const
    {
        return weightBefore(i + 1) - weightBefore(i) + emptyWeightBefore(i + 1) - emptyWeightBefore(i);
    }

private:
    LineClasses() = default;

    std::vector<std::uint32_t> emptiesBefore_;     // count + 1
    std::vector<std::uint64_t> weightBefore_;      // count + 1, or none when nothing weighs
    std::vector<std::uint64_t> emptyWeightBefore_; // count + 1, or none when no empty line weighs
};

} // namespace quorlen
