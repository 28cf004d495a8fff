#include "tables/sheet_choice.h"

#include "tables/table_error.h"

#include <algorithm>

namespace quorlen {

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [&](char x, char y) { return lower(x) == lower(y); });
}

std::string listed(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& name : names)
        out.append(out.empty() ? "" : ", ").append(name);
    return out;
}

std::size_t chooseSheet(const std::vector<std::string>& names, std::string_view wanted, const std::string& file)
{
    auto it = std::find(names.begin(), names.end(), wanted);
    if (it == names.end())
        it = std::find_if(names.begin(), names.end(), [&](const std::string& n) { return equalIgnoringCase(n, wanted); });
    if (it == names.end())
        throw TableError(file + " has no sheet named " + std::string(wanted) + "; its sheets: " + listed(names));
    return static_cast<std::size_t>(it - names.begin());
}

} // namespace quorlen
