#include "list_findings_notes.h"

#include "engine/limits/same_keyword_lines.h"
#include "engine/rows/row_format.h"

namespace quorlen::cli {

namespace {

std::string plural(std::size_t count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + (count == 1 ? one : many);
}

void addNotes(std::vector<std::string>& notes, const ListColumns& lists, const RowFormat& format, ColumnOrders orders)
{
    for (std::size_t j = 0; j < lists.columns.size(); ++j) {
        const PaddedLines& lines = lists.columns[j];
        const std::string& name = lists.names[j];
        const ListFindings findings = listFindings(lines);
        if (findings.emptyLines != 0) {
            const WideCount keywords = keywordsWithoutPart(lists.columns, format, orders, j);
            notes.push_back(name + ": " + plural(static_cast<std::size_t>(findings.emptyLines), " empty line", " empty lines")
                            + ": " + keywords.toString() + (keywords == 1 ? " keyword has" : " keywords have")
                            + " no part from " + (findings.emptyLines == 1 ? "it" : "them"));
        }
        if (!findings.repeats.empty()) {
            const SameKeywordLines& first = findings.repeats.front();
            std::string note = name + ": lines " + std::to_string(lists.givenLine(j, first.first) + 1) + " and "
                             + std::to_string(lists.givenLine(j, first.repeat) + 1) + " "
                             + howTheyDiffer(lines.line(first.first), lines.line(first.repeat))
                             + ": the platforms take them as one keyword";
            if (findings.repeats.size() > 1)
                note += " (and " + plural(findings.repeats.size() - 1, " more such line", " more such lines") + ")";
            notes.push_back(note + "; --unique=platform drops such lines");
        }
    }
}

} // namespace

std::vector<std::string> listFindingNotes(const ListColumns& lists, const RowFormat& format, ColumnOrders orders)
{
    std::vector<std::string> notes;
    if (format.file == FileFormat::Lines)
        return notes;
    try {
        addNotes(notes, lists, format, orders);
    } catch (const FormatError&) {
        // The run fails with the format's reason, which says more.
    }
    return notes;
}

} // namespace quorlen::cli
