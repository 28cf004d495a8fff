#include "engine/lists/tidy_notation.h"

namespace quorlen {

namespace {

bool blank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view withoutBlanks(std::string_view text)
{
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The line without the marks around it, or the line itself when it has
// none (its blanks then stay for the trim rule to judge).
std::string_view withoutOuterMarks(std::string_view line)
{
    std::string_view text = withoutBlanks(line);
    bool marked = false;
    if (!text.empty() && text.front() == '-') {
        text = withoutBlanks(text.substr(1));
        marked = true;
    }
    if (text.size() >= 2
        && ((text.front() == '"' && text.back() == '"') || (text.front() == '[' && text.back() == ']'))) {
        text = withoutBlanks(text.substr(1, text.size() - 2));
        marked = true;
    }
    return marked ? text : line;
}

// A "+" that starts a word and is followed by one.
bool modifierAt(std::string_view text, std::size_t at)
{
    return text[at] == '+' && (at == 0 || blank(text[at - 1])) && at + 1 < text.size() && !blank(text[at + 1])
        && text[at + 1] != '+';
}

} // namespace

bool appendWithoutNotation(std::string& out, std::string_view line)
{
    const std::string_view text = withoutOuterMarks(line);
    bool modified = false;
    for (std::size_t at = 0; at < text.size() && !modified; ++at)
        modified = modifierAt(text, at);
    if (!modified && text.size() == line.size())
        return false;
    for (std::size_t at = 0; at < text.size(); ++at)
        if (!modifierAt(text, at))
            out += text[at];
    return true;
}

} // namespace quorlen
