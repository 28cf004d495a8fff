#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

// The index of the sheet a person named: the one of exactly that name, else
// the first whose name differs only in ASCII case (spreadsheet programs keep
// names unique regardless of case). Throws TableError naming the file and
// listing its sheets when none matches.
std::size_t chooseSheet(const std::vector<std::string>& names, std::string_view wanted, const std::string& file);

// Whether two texts are equal when ASCII letters are compared without case.
bool equalIgnoringCase(std::string_view a, std::string_view b);

// "A, B, C": names for a message.
std::string listed(const std::vector<std::string>& names);

} // namespace quorlen
