#pragma once

// A plain reference for the combination sequence: every line formed by
// nested loops and the joining rule, for comparing small cases.

#include "engine/core/line_format.h"
#include "engine/core/padded_lines.h"
#include "engine/live_run/combination_run.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quorlen::testing_support {

using Lines = std::vector<std::string>;

inline PaddedLines padded(const Lines& lines)
{
    PaddedLines out;
    for (const auto& l : lines)
        out.append(l);
    return out;
}

inline std::vector<PaddedLines> paddedColumns(const std::vector<Lines>& columns)
{
    std::vector<PaddedLines> out;
    for (const auto& c : columns)
        out.push_back(padded(c));
    return out;
}

// Every line of the columns in order, each with its line end.
inline Lines referenceLines(const std::vector<Lines>& columns, const LineFormat& format)
{
    Lines out;
    std::vector<std::size_t> index(columns.size(), 0);
    for (;;) {
        std::string joined;
        for (std::size_t j = 0; j < columns.size(); ++j) {
            const std::string& part = columns[j][index[j]];
            if (part.empty())
                continue;
            if (!joined.empty())
                joined += format.separator;
            joined += part;
        }
        out.push_back(format.prefix + joined + format.suffix + format.lineEnd);
        std::size_t j = columns.size();
        for (;;) {
            if (j == 0)
                return out;
            --j;
            if (++index[j] < columns[j].size())
                break;
            index[j] = 0;
        }
    }
}

inline std::string concat(const Lines& lines, std::size_t from = 0, std::size_t to = std::string::npos)
{
    std::string out;
    for (std::size_t i = from; i < std::min(to, lines.size()); ++i)
        out += lines[i];
    return out;
}

// What the window's run writes with these lines in columns 1.., a column
// with lines ticked and one without unticked (as GO leaves them), through a
// scratch file at `path`.
inline std::string windowRunBytes(const std::vector<Lines>& columns, const std::filesystem::path& path)
{
    std::array<ListSlot, kMaxColumns> slots;
    RunRequest request;
    for (std::size_t k = 0; k < kMaxColumns; ++k) {
        if (k < columns.size())
            slots[k] = ListSlot(columns[k], !columns[k].empty());
        request.slots[k] = &slots[k];
    }
    request.counts = effectiveCounts(request.slots);
    request.path = path.string();
    struct {
        void pump() {}
        bool goOn() { return true; }
        void progress(std::string_view) {}
    } hooks;
    runCombinations(request, hooks);
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), {}};
    in.close();
    std::filesystem::remove(path);
    return bytes;
}

} // namespace quorlen::testing_support
