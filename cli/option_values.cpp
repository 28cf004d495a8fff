#include "option_values.h"

#include "engine/core/mixed_radix.h"
#include "engine/rows/row_values.h"
#include "option_errors.h"

#include <algorithm>
#include <charconv>

namespace quorlen::cli {

namespace {

WideCount wholeNumber(const std::string& option, const std::string& text)
{
    if (auto value = WideCount::parse(text))
        return *value;
    throw UsageError("invalid value for " + option + ": '" + text + "' (a whole number is needed)");
}

// A whole number from 1 up, or nullopt.
std::optional<WideCount> positive(std::string_view text)
{
    const auto value = WideCount::parse(text);
    if (!value || value->isZero())
        return std::nullopt;
    return value;
}

} // namespace

Selection selectionOf(const std::optional<std::string>& part, const std::optional<std::string>& skip,
                      const std::optional<std::string>& limit)
{
    Selection s;
    if (part) {
        const std::size_t slash = part->find('/');
        const auto k = positive(std::string_view(*part).substr(0, slash));
        const auto n = slash == std::string::npos ? std::nullopt : positive(std::string_view(*part).substr(slash + 1));
        if (!k || !n || *k > *n)
            throw UsageError("invalid value for --part: '" + *part + "' (K/N with K from 1 to N, as in 2/8)");
        s.part = *k;
        s.parts = *n;
    }
    if (skip)
        s.skip = wholeNumber("--skip", *skip);
    if (limit)
        s.limit = wholeNumber("--limit", *limit);
    return s;
}

std::vector<MatchType> matchTypes(const std::string& list)
{
    std::vector<MatchType> types;
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = list.find(',', at);
        const std::string name = list.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        const auto type = matchTypeNamed(name);
        if (!type)
            throw UsageError("invalid value for --match: '" + list + "' (a comma list of broad, phrase and exact)");
        if (std::find(types.begin(), types.end(), *type) != types.end())
            throw UsageError("invalid value for --match: '" + list + "' (" + name + " is listed twice)");
        types.push_back(*type);
        if (comma == std::string::npos)
            return types;
        at = comma + 1;
    }
}

FileFormat fileFormat(const std::string& name)
{
    if (const auto file = fileFormatNamed(name))
        return *file;
    throw UsageError("invalid value for --format: '" + name + "' (lines, google-ads or microsoft-ads)");
}

KeywordStatus keywordStatus(const std::string& name)
{
    if (const auto status = keywordStatusNamed(name))
        return *status;
    throw UsageError("invalid value for --status: '" + name + "' (enabled or paused)");
}

ColumnOrders columnOrders(const std::string& name)
{
    if (name == "given")
        return ColumnOrders::Given;
    if (name == "all")
        return ColumnOrders::All;
    throw UsageError("invalid value for --orders: '" + name + "' (given or all)");
}

void uniqueRule(TidyRules& rules, const std::optional<std::string>& kind)
{
    if (!kind)
        rules.unique = true;
    else if (*kind == "platform")
        rules.platformUnique = true;
    else
        throw UsageError("invalid value for --unique: '" + *kind + "' (none, or platform)");
}

std::string lineEnd(const std::string& name)
{
    if (name == "crlf")
        return "\r\n";
    if (name == "lf")
        return "\n";
    throw UsageError("invalid value for --line-end: '" + name + "' (crlf or lf)");
}

unsigned jobsOf(const std::string& text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0 || value > 1024)
        throw UsageError("invalid value for --jobs: '" + text + "' (1 to 1024)");
    return value;
}

std::size_t listNumber(const std::string& option, const std::string& text)
{
    if (const auto n = positive(text); n && *n <= WideCount(kMaxColumns))
        return static_cast<std::size_t>(n->low64());
    throw UsageError("invalid value for " + option + ": '" + text + "' (a LIST's number, from 1)");
}

std::uint64_t rowsPerFile(const std::string& text)
{
    if (const auto n = positive(text); n && n->fitsIn64())
        return n->low64();
    throw UsageError("invalid value for --split: '" + text + "' (a number of rows per file, from 1)");
}

} // namespace quorlen::cli
