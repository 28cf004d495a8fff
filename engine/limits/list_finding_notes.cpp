#include "engine/limits/list_finding_notes.h"

#include "engine/limits/same_keyword_lines.h"

namespace quorlen {

namespace {

std::string plural(std::size_t count, std::string_view one, std::string_view many)
{
    return std::to_string(count) + std::string(count == 1 ? one : many);
}

void addNotes(std::vector<std::string>& notes, const std::vector<PaddedLines>& columns,
              const std::vector<std::string>& names, const RowFormat& format, ColumnOrders orders,
              std::string_view repeatAdvice, const GivenLine& givenLine, const std::optional<WideCount>& allRows)
{
    for (std::size_t j = 0; j < columns.size(); ++j) {
        const PaddedLines& lines = columns[j];
        const std::string& name = j < names.size() ? names[j] : "column " + std::to_string(j + 1);
        const ListFindings findings = listFindings(lines);
        if (findings.emptyLines != 0) {
            const WideCount keywords = keywordsWithoutPart(columns, format, orders, j, allRows);
            notes.push_back(name + ": "
                            + plural(static_cast<std::size_t>(findings.emptyLines), " empty line", " empty lines")
                            + ": " + keywords.toString() + (keywords == 1 ? " keyword has" : " keywords have")
                            + " no part from " + (findings.emptyLines == 1 ? "it" : "them"));
        }
        if (findings.repeats.empty())
            continue;
        const SameKeywordLines& first = findings.repeats.front();
        const auto number = [&](std::int32_t line) {
            return std::to_string((givenLine ? givenLine(j, line) : line) + 1);
        };
        std::string note = name + ": lines " + number(first.first) + " and " + number(first.repeat) + " "
                         + howTheyDiffer(lines.line(first.first), lines.line(first.repeat))
                         + ": the platforms take them as one keyword";
        if (findings.repeats.size() > 1)
            note += " (and " + plural(findings.repeats.size() - 1, " more such line", " more such lines") + ")";
        if (!repeatAdvice.empty())
            note.append("; ").append(repeatAdvice);
        notes.push_back(std::move(note));
    }
}

} // namespace

std::vector<std::string> listFindingNotes(const std::vector<PaddedLines>& columns,
                                          const std::vector<std::string>& names, const RowFormat& format,
                                          ColumnOrders orders, std::string_view repeatAdvice,
                                          const GivenLine& givenLine, const std::optional<WideCount>& allRows)
{
    std::vector<std::string> notes;
    if (format.file == FileFormat::Lines)
        return notes;
    try {
        addNotes(notes, columns, names, format, orders, repeatAdvice, givenLine, allRows);
    } catch (const FormatError&) {
        // The run fails with the format's reason, which says more.
    }
    return notes;
}

} // namespace quorlen
