#pragma once

#include <string>
#include <string_view>

namespace quorlen {

// The text of a number stored in a workbook cell ("1000", "0.1",
// "3.0000000000000004", "1.5E+20"): the shortest decimal that reads back as
// the same double, in plain notation from 0.0001 up to 10^15 (integers
// without ".0"), in scientific notation with a capital E outside that, as a
// spreadsheet's General format shows it. A text that is not a number is
// returned as it is.
std::string numberText(std::string_view stored);

} // namespace quorlen
