#pragma once

#include "engine/lists/tidy_rules.h"
#include "engine/rows/row_format.h"
#include "engine/sequence/column_orders.h"
#include "selection.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorlen::cli {

// The values of single options, each read as its option wants it; a value
// it cannot take is a UsageError (option_errors.h) that names the option.

Selection selectionOf(const std::optional<std::string>& part, const std::optional<std::string>& skip,
                      const std::optional<std::string>& limit);
std::vector<MatchType> matchTypes(const std::string& list);
FileFormat fileFormat(const std::string& name);
KeywordStatus keywordStatus(const std::string& name);
ColumnOrders columnOrders(const std::string& name);
// --unique alone, or --unique=platform: what the platforms take as one keyword.
void uniqueRule(TidyRules& rules, const std::optional<std::string>& kind);
std::string lineEnd(const std::string& name);
unsigned jobsOf(const std::string& text);
// A LIST's number for `option` (--ad-group-column, say), from 1.
std::size_t listNumber(const std::string& option, const std::string& text);
// Rows per file for --split, from 1.
std::uint64_t rowsPerFile(const std::string& text);

} // namespace quorlen::cli
