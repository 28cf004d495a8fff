#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace quorlen {

// Both runs, the window's own and an export, form their progress texts with
// this decimal separator; the window puts in the one of the moment when a
// text reaches its label, so a locale change shows with the next figure.
inline constexpr char kRunSeparator = '.';

// A run's progress text as the label shows it: decimalSeparator in place of
// kRunSeparator.
QString shownProgress(std::string_view text, const std::string& decimalSeparator);

} // namespace quorlen
