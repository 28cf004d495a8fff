#include "engine/rows/row_values.h"

#include <algorithm>
#include <cctype>

namespace quorlen {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// Characters of UTF-8 text: every byte but continuation bytes starts one.
std::size_t characters(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Braces only as {tag}: each one opened is closed before the next opens.
bool bracesDelimitTags(std::string_view url)
{
    bool open = false;
    std::size_t tagStart = 0;
    for (std::size_t i = 0; i < url.size(); ++i) {
        if (url[i] == '{') {
            if (open)
                return false;
            open = true;
            tagStart = i + 1;
        } else if (url[i] == '}') {
            if (!open || i == tagStart)
                return false;
            open = false;
        }
    }
    return !open;
}

} // namespace

std::optional<std::string> bidProblem(std::string_view amount)
{
    const std::string shown = "\"" + std::string(amount) + "\"";
    const std::size_t point = amount.find('.');
    const std::string_view whole = amount.substr(0, point);
    const std::string_view cents = point == std::string_view::npos ? std::string_view() : amount.substr(point + 1);
    const bool digitsOnly = std::all_of(whole.begin(), whole.end(), isDigit) && std::all_of(cents.begin(), cents.end(), isDigit);
    if (whole.empty() || !digitsOnly || (point != std::string_view::npos && cents.empty()))
        return shown + " is not an amount: digits, and at most two after a point, such as 0.75";
    if (cents.size() > 2)
        return shown + " has more than two digits after the point";
    if (std::all_of(amount.begin(), amount.end(), [](char c) { return c == '0' || c == '.'; }))
        return "a bid must be more than zero";
    return std::nullopt;
}

std::optional<std::string> finalUrlProblem(std::string_view url)
{
    const std::string_view scheme = startsWithNoCase(url, "https://") ? "https://"
                                  : startsWithNoCase(url, "http://")  ? "http://"
                                                                      : "";
    if (scheme.empty())
        return "a final URL starts with http:// or https://";
    const std::string_view rest = url.substr(scheme.size());
    const std::string_view host = rest.substr(0, std::min(rest.find_first_of("/?#"), rest.find(':')));
    if (host.empty())
        return "a final URL names a host after " + std::string(scheme);
    if (std::any_of(url.begin(), url.end(), [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == '\x7F'; }))
        return "a final URL holds no blank or control character";
    if (!bracesDelimitTags(url))
        return "a final URL holds braces only around a tag, such as {lpurl}";
    if (characters(url) > kFinalUrlMaxChars)
        return "a final URL has at most " + std::to_string(kFinalUrlMaxChars) + " characters";
    return std::nullopt;
}

std::string_view nameOf(KeywordStatus status)
{
    return status == KeywordStatus::Paused ? "paused" : "enabled";
}

std::optional<KeywordStatus> keywordStatusNamed(std::string_view name)
{
    if (name == "enabled")
        return KeywordStatus::Enabled;
    if (name == "paused")
        return KeywordStatus::Paused;
    return std::nullopt;
}

std::string_view statusWord(FileFormat file, KeywordStatus status)
{
    if (status == KeywordStatus::Paused)
        return "Paused";
    return file == FileFormat::MicrosoftAds ? "Active" : "Enabled";
}

} // namespace quorlen
