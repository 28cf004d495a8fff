#pragma once

#include "engine/rows/row_format.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorlen {

// Values a keyword row carries beside its keyword in the files, checked as
// the platforms document them, so that a value they would refuse is the
// user's mistake before anything is written rather than an import error.

// Why an amount cannot be a keyword's bid, or nothing: a bid is a positive
// plain decimal in the account's currency, digits with at most two after a
// point ("2", "0.75"), no sign, grouping or currency symbol. Its smallest
// and largest values depend on that currency, which the file does not know.
std::optional<std::string> bidProblem(std::string_view amount);

// Microsoft Advertising's limit for a final URL, protocol included.
inline constexpr std::size_t kFinalUrlMaxChars = 2048;

// Why a text cannot be a keyword's final URL, or nothing: http:// or
// https:// and a host, no blank or control character, braces only around a
// tag such as {lpurl}, at most kFinalUrlMaxChars characters.
std::optional<std::string> finalUrlProblem(std::string_view url);

// Lower-case names for the command line: enabled, paused.
std::string_view nameOf(KeywordStatus status);
std::optional<KeywordStatus> keywordStatusNamed(std::string_view name);

// A status as a platform's file spells it: Google Ads Editor's Enabled and
// Paused, Microsoft Advertising's Active and Paused.
std::string_view statusWord(FileFormat file, KeywordStatus status);

} // namespace quorlen
