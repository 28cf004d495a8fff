#include "engine/rows/row_values.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorlen {
namespace {

struct Value {
    const char* text;
    std::optional<std::string> problem;
};

TEST(RowValuesTest, BidsArePositivePlainAmounts)
{
    const std::string notAnAmount = " is not an amount: digits, and at most two after a point, such as 0.75";
    for (const Value& v : {
             Value{"1", std::nullopt},
             Value{"0.75", std::nullopt},
             Value{"12.5", std::nullopt},
             Value{"0.01", std::nullopt},
             Value{"1000000", std::nullopt},
             Value{"0", "a bid must be more than zero"},
             Value{"0.00", "a bid must be more than zero"},
             Value{"1.234", "\"1.234\" has more than two digits after the point"},
             Value{"", "\"\"" + notAnAmount},
             Value{".5", "\".5\"" + notAnAmount},
             Value{"5.", "\"5.\"" + notAnAmount},
             Value{"-1", "\"-1\"" + notAnAmount},
             Value{"+1", "\"+1\"" + notAnAmount},
             Value{"1,50", "\"1,50\"" + notAnAmount},
             Value{"1e3", "\"1e3\"" + notAnAmount},
             Value{"$2", "\"$2\"" + notAnAmount},
             Value{" 2", "\" 2\"" + notAnAmount},
             Value{"1.2.3", "\"1.2.3\"" + notAnAmount},
         })
        EXPECT_EQ(bidProblem(v.text), v.problem) << v.text;
}

TEST(RowValuesTest, FinalUrlsAsMicrosoftValidatesThem)
{
    const std::string scheme = "a final URL starts with http:// or https://";
    const std::string blank = "a final URL holds no blank or control character";
    const std::string braces = "a final URL holds braces only around a tag, such as {lpurl}";
    const std::string longest = "https://example.com/" + std::string(2048 - 20, 'p');
    for (const Value& v : {
             Value{"https://example.com", std::nullopt},
             Value{"http://example.com/shoes?c=red,blue&q=\"x\"#top", std::nullopt},
             Value{"HTTPS://Example.com/", std::nullopt},
             Value{"https://example.com:8080/a", std::nullopt},
             Value{"https://example.com/{lpurl}?s={_season}", std::nullopt},
             Value{"https://b\xC3\xBC" "cher.example/", std::nullopt},
             Value{"example.com", scheme},
             Value{"ftp://example.com", scheme},
             Value{"=HYPERLINK(\"https://x\")", scheme},
             Value{"https://", "a final URL names a host after https://"},
             Value{"http:///path", "a final URL names a host after http://"},
             Value{"https://:80/", "a final URL names a host after https://"},
             Value{"https://example.com/a b", blank},
             Value{"https://example.com/a\tb", blank},
             Value{"https://example.com/\x7F", blank},
             Value{"https://example.com/{lpurl", braces},
             Value{"https://example.com/}", braces},
             Value{"https://example.com/{}", braces},
             Value{"https://example.com/{{x}}", braces},
         })
        EXPECT_EQ(finalUrlProblem(v.text), v.problem) << v.text;
    EXPECT_EQ(finalUrlProblem(longest), std::nullopt);
    EXPECT_EQ(finalUrlProblem(longest + "p"), "a final URL has at most 2048 characters");
    // Characters, not bytes: 2,048 two-byte letters fit.
    std::string wide = "https://example.com/";
    for (std::size_t i = wide.size(); i < 2048; ++i)
        wide += "\xC3\xA9";
    EXPECT_EQ(finalUrlProblem(wide), std::nullopt);
}

TEST(RowValuesTest, StatusesInEachPlatformsWords)
{
    for (const KeywordStatus s : {KeywordStatus::Enabled, KeywordStatus::Paused})
        EXPECT_EQ(keywordStatusNamed(nameOf(s)), s);
    EXPECT_EQ(keywordStatusNamed("active"), std::nullopt);
    EXPECT_EQ(statusWord(FileFormat::GoogleAds, KeywordStatus::Enabled), "Enabled");
    EXPECT_EQ(statusWord(FileFormat::GoogleAds, KeywordStatus::Paused), "Paused");
    EXPECT_EQ(statusWord(FileFormat::MicrosoftAds, KeywordStatus::Enabled), "Active");
    EXPECT_EQ(statusWord(FileFormat::MicrosoftAds, KeywordStatus::Paused), "Paused");
}

} // namespace
} // namespace quorlen
