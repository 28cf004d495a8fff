#include "engine/rows/refused_text.h"

#include "engine/limits/keyword_limits.h"
#include "engine/limits/keyword_shape.h"
#include "engine/core/utf8_validity.h"

#include <algorithm>
#include <string_view>

namespace quorlen {

namespace {

// Spreadsheets read a cell that starts with one of these as a formula, even
// in a quoted CSV field.
constexpr std::string_view kFormulaStarts = "=+-@\t\r";

std::string shown(char c)
{
    if (c == '\t')
        return "a tab";
    if (c == '\r')
        return "a carriage return";
    if (c == '"')
        return "'\"'";
    return "\"" + std::string(1, c) + "\"";
}

// What a format refuses anywhere in a keyword, with the reason's wording.
struct KeywordRule {
    bool (*refuses)(char);
    std::string_view why; // after the character
};

bool phraseMark(char c)
{
    return c == '"';
}

bool exactMark(char c)
{
    return c == '[' || c == ']';
}

std::vector<KeywordRule> keywordRules(const RowFormat& f)
{
    std::vector<KeywordRule> rules;
    if (f.file == FileFormat::GoogleAds)
        rules.push_back({refusedByGoogle, ", which Google Ads refuses in keywords"});
    if (f.file == FileFormat::Lines) {
        const auto has = [&](MatchType t) { return std::find(f.matches.begin(), f.matches.end(), t) != f.matches.end(); };
        if (has(MatchType::Phrase))
            rules.push_back({phraseMark, ", which marks phrase match in these lines"});
        if (has(MatchType::Exact))
            rules.push_back({exactMark, ", which marks exact match in these lines"});
    }
    return rules;
}

std::optional<RefusedText> keywordCharacter(std::string_view text, const std::vector<KeywordRule>& rules)
{
    for (const char c : text)
        for (const KeywordRule& rule : rules)
            if (rule.refuses(c))
                return RefusedText{{}, 0, 0, shown(c), "holds " + shown(c) + std::string(rule.why)};
    return std::nullopt;
}

// A text in a file the platforms read as UTF-8 that is not UTF-8: the
// first byte of it that is not, by value and place ("byte 0xE9 at byte 4").
std::optional<RefusedText> notUtf8(std::string_view text)
{
    const auto bad = firstInvalidUtf8(text);
    if (!bad)
        return std::nullopt;
    const std::string byte = "byte " + hexByte(text[*bad]);
    return RefusedText{{}, 0, 0, byte,
                       "holds " + byte + " at byte " + std::to_string(*bad + 1)
                           + ", which is not UTF-8, as the platforms' files must be",
                       true};
}

// `what` the text would start, or nothing for a name given as it is.
std::optional<RefusedText> formulaStart(std::string_view text, std::string_view what = {})
{
    if (text.empty() || kFormulaStarts.find(text.front()) == std::string_view::npos)
        return std::nullopt;
    const std::string c = shown(text.front());
    const std::string starts = what.empty() ? "starts" : "would start " + std::string(what);
    return RefusedText{{}, 0, 0, c, starts + " with " + c + ", which a spreadsheet runs as a formula"};
}

// Match-type notation that came with a keyword from an account's export or
// a negatives list: the platforms' files take the match type in a column of
// its own, so the marks would become part of the keyword.
std::optional<RefusedText> notationIn(std::string_view line, bool startsKeyword)
{
    std::optional<RefusedText> r;
    if (startsKeyword && !line.empty() && (line.front() == '-' || line.front() == '+')) {
        const std::string c = shown(line.front());
        r = RefusedText{{}, 0, 0, c,
                        "starts with " + c + ", the notation of "
                            + (line.front() == '-' ? "a negative keyword" : "the broad match modifier")};
    } else if (const std::size_t at = line.find_first_of("\"[]"); at != std::string_view::npos) {
        const std::string c = shown(line[at]);
        r = RefusedText{{}, 0, 0, c,
                        "holds " + c + ", the notation of " + (line[at] == '"' ? "phrase" : "exact") + " match"};
    }
    if (r)
        r->notation = true;
    return r;
}

// An ad group the Microsoft file names, which cannot have a longer name.
std::optional<RefusedText> longAdGroup(const RowFormat& f, std::string_view name)
{
    if (f.file != FileFormat::MicrosoftAds)
        return std::nullopt;
    const std::size_t chars = characterCount(name);
    if (chars <= kMicrosoftAdsAdGroupChars)
        return std::nullopt;
    return RefusedText{{}, 0, 0, {},
                       "is " + std::to_string(chars) + " characters long; Microsoft Advertising takes at most "
                           + std::to_string(kMicrosoftAdsAdGroupChars) + " in an ad group's name"};
}

bool hasEmptyLine(const PaddedLines& lines)
{
    for (std::int32_t i = 0; i < lines.count(); ++i)
        if (lines.line(i).empty())
            return true;
    return false;
}

bool hasNonEmptyLine(const PaddedLines& lines)
{
    for (std::int32_t i = 0; i < lines.count(); ++i)
        if (!lines.line(i).empty())
            return true;
    return false;
}

RefusedText at(RefusedText refused, RefusedText::Source source, std::size_t column = 0, std::int32_t line = 0)
{
    refused.source = source;
    refused.column = column;
    refused.line = line;
    return refused;
}

} // namespace

std::optional<RefusedText> findRefusedText(const std::vector<PaddedLines>& columns, const RowFormat& format,
                                           ColumnOrders orders)
{
    if (writesBareLines(format))
        return std::nullopt;
    const bool file = format.file != FileFormat::Lines;
    const std::vector<KeywordRule> rules = keywordRules(format);
    using Source = RefusedText::Source;
    const auto encoded = [&](std::string_view text) { return file ? notUtf8(text) : std::nullopt; };
    if (file && !format.campaignColumn)
        if (auto r = encoded(format.campaign); r || (r = formulaStart(format.campaign)))
            return at(*r, Source::Campaign);
    if (file && !format.adGroupColumn)
        if (auto r = encoded(format.adGroup);
            r || (r = formulaStart(format.adGroup)) || (r = longAdGroup(format, format.adGroup)))
            return at(*r, Source::AdGroup);
    // The separator stands only between two non-empty parts.
    std::size_t nonEmpty = 0;
    for (std::size_t j = 0; j < columns.size(); ++j)
        nonEmpty += !onlyNames(format, j) && hasNonEmptyLine(columns[j]) ? 1U : 0U;
    if (nonEmpty >= 2)
        if (auto r = encoded(format.line.separator); r || (r = keywordCharacter(format.line.separator, rules)))
            return at(*r, Source::Separator);

    bool startsKeywords = true; // every column before this one has an empty line
    for (std::size_t j = 0; j < columns.size(); ++j) {
        const PaddedLines& lines = columns[j];
        // A list that only names gives no keyword its text.
        const bool inKeywords = !onlyNames(format, j);
        for (std::int32_t i = 0; i < lines.count(); ++i) {
            const std::string_view line = lines.line(i);
            std::optional<RefusedText> r = encoded(line);
            if (!r && file && format.campaignColumn == j)
                r = formulaStart(line, "a campaign name");
            if (!r && file && format.adGroupColumn == j)
                r = formulaStart(line, "an ad group name");
            if (!r && format.adGroupColumn == j)
                r = longAdGroup(format, line);
            const bool startsKeyword = startsKeywords || orders == ColumnOrders::All;
            if (!r && file && inKeywords)
                r = notationIn(line, startsKeyword);
            if (!r && file && inKeywords && startsKeyword)
                r = formulaStart(line, "a keyword");
            if (!r && inKeywords)
                r = keywordCharacter(line, rules);
            if (r)
                return at(*r, Source::Line, j, i);
        }
        startsKeywords = startsKeywords && (!inKeywords || hasEmptyLine(lines));
    }
    return std::nullopt;
}

std::string refusalMessage(const RefusedText& refused, const std::vector<std::string>& columnNames,
                           std::string_view notationAdvice)
{
    std::string place;
    switch (refused.source) {
    case RefusedText::Source::Line:
        place = (refused.column < columnNames.size() ? columnNames[refused.column]
                                                     : "column " + std::to_string(refused.column + 1))
              + " line " + std::to_string(refused.line + 1);
        break;
    case RefusedText::Source::Campaign: place = "the campaign"; break;
    case RefusedText::Source::AdGroup: place = "the ad group"; break;
    case RefusedText::Source::Separator: place = "the separator"; break;
    }
    std::string message = place + ": " + refused.reason;
    if (refused.notation && !notationAdvice.empty())
        message.append("; ").append(notationAdvice);
    return message;
}

} // namespace quorlen
