#include "tidy_note.h"

namespace quorlen::cli {

namespace {

void addCount(std::string& note, std::size_t count, std::string_view one, std::string_view many)
{
    if (count == 0)
        return;
    if (!note.empty())
        note += ", ";
    note += std::to_string(count);
    note += count == 1 ? one : many;
}

} // namespace

std::string tidyNote(std::string_view list, const TidyCounts& counts)
{
    // Dropped lines first: they change the counts a run works on.
    std::string changes;
    addCount(changes, counts.dropped, " duplicate dropped", " duplicates dropped");
    addCount(changes, counts.unmarked, " line without its notation", " lines without their notation");
    addCount(changes, counts.trimmed, " line trimmed", " lines trimmed");
    addCount(changes, counts.lowered, " line lowered", " lines lowered");
    if (changes.empty())
        return {};
    return std::string(list) + ": " + changes;
}

} // namespace quorlen::cli
