#pragma once

#include "engine/core/line_format.h"
#include "engine/core/padded_lines.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen {

enum class MatchType { Broad, Phrase, Exact };
enum class FileFormat { Lines, GoogleAds, MicrosoftAds };
enum class KeywordStatus { Enabled, Paused };

// How combinations become output rows: one row per keyword and match type,
// as plain lines or as an ad platform's import file.
struct RowFormat {
    FileFormat file = FileFormat::Lines;
    std::vector<MatchType> matches;            // empty: bare lines (Lines only); files default to {Broad}
    bool negative = false;
    std::string campaign;                      // one campaign name for every row, or
    std::optional<std::size_t> campaignColumn; // the keyword part of this column (0-based among the columns given)
    std::string adGroup;                       // one ad group name for every row, or
    std::optional<std::size_t> adGroupColumn;  // the keyword part of this column (0-based among the columns given)
    // The campaign (ad group) column only names: its lines are no part of
    // the keyword, so every keyword of the other columns goes into every
    // campaign (ad group) it names. See keywordParts.
    bool campaignNamesOnly = false;
    bool adGroupNamesOnly = false;
    bool header = true;                        // the files' head: header rows and the records rows need
    LineFormat line;                           // separator, prefix, suffix, line end

    // Per-keyword values of the files (positive keywords only); each column
    // is in the file only when its value is given. See row_values.h.
    std::string bid;                      // max CPC, a plain decimal amount; empty: the ad group's
    std::string finalUrl;                 // empty: the ad's
    std::optional<KeywordStatus> status;  // none: the platform's default, enabled
    // The Microsoft file creates the ad groups its rows name with an Ad
    // Group record each, in its head; false for ad groups that exist.
    bool createAdGroups = true;

    friend bool operator==(const RowFormat&, const RowFormat&) = default;
};

// A format that cannot be written; the message is for the user.
class FormatError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// What keeps a format from being written, whatever the columns. The one
// check of these rules: rowPieces throws its text, and a front end that
// names its own controls maps each problem to its own words.
enum class FormatProblem {
    PrefixWithMatchTypes,     // a prefix or a suffix on lines in match types
    PrefixInAFile,            // a prefix or a suffix in an ad platform file
    CampaignInLines,          // a campaign or an ad group without a file
    ValuesInLines,            // a bid, a final URL or a status without a file
    NoCampaign,
    CampaignNameAndColumn,
    AdGroupNameAndColumn,
    NoAdGroup,                // positive keywords in a file without an ad group
    NamesOnlyWithoutColumn,   // names only, but no column names them
    ValuesOnNegatives,        // a bid, a final URL or a status on negative keywords
    BidRefused,               // an amount the platforms would not take (bidProblem)
    FinalUrlRefused,          // a URL the platforms would not take (finalUrlProblem)
    MatchTypeTwice,
    BroadNegativeInMicrosoft,
};

// The first problem in the order of FormatProblem, so that one format is
// always refused for the same reason; nullopt when there is none.
std::optional<FormatProblem> formatProblem(const RowFormat& format);

// The problem in the user's words, as FormatError tells it.
std::string formatProblemText(FormatProblem problem, const RowFormat& format);

// Whether the column at this position (among the columns given) only names
// campaigns or ad groups and gives the keyword nothing.
bool onlyNames(const RowFormat& format, std::size_t column);
// The positions of the columns that only name, bit p for position p. In
// every order of the columns they keep their place: they give the keyword
// nothing to move.
std::uint32_t namingOnlyPositions(const RowFormat& format);

// The columns as keyword parts: a column that only names gives every
// combination an empty part (so no separator either), keeping its lines'
// count so that combination n still takes its name from the same line.
std::vector<PaddedLines> keywordParts(const std::vector<PaddedLines>& columns, const RowFormat& format);
// The same for the columns at the positions of namingOnly (bit p for p).
std::vector<PaddedLines> keywordParts(const std::vector<PaddedLines>& columns, std::uint32_t namingOnly);

// The format as data: every row is lead, [campaign], between, [ad group],
// middle, keyword, end, where lead, between, middle and end are constants of
// the row's match type (a name given once is part of them) and the campaign
// and ad group (when they come from a column) and keyword are the
// combination's. The header rows stand before the first row only.
struct RowPieces {
    struct Type {
        std::string lead;
        std::string between;
        std::string middle;
        std::string end;
    };
    std::string header;
    std::vector<Type> types;  // in the order rows fan out
    bool csv = false;         // keyword parts and separator with quotes doubled; names as CSV fields
};

// Throws FormatError for a format that cannot be written. Not for bare
// lines (no match types in the Lines format), which are today's lines. The
// header is the header rows only; fileHead (file_head.h) adds the records
// that depend on the lists.
RowPieces rowPieces(const RowFormat& format);

// The Microsoft file's record that creates an ad group, with the status the
// keywords get (Active unless paused), under the file's header.
std::string microsoftAdGroupRecord(const RowFormat& format, std::string_view campaign, std::string_view adGroup);

// Whether the format writes bare lines: the combination sequence as it is.
bool writesBareLines(const RowFormat& format);

// A CSV field (RFC 4180): quoted, inner quotes doubled, when it holds a
// comma, a double quote, CR or LF; otherwise the bytes as they are.
std::string csvField(std::string_view text);
// Text inside a quoted CSV field: its double quotes doubled.
std::string csvQuotedText(std::string_view text);

// Lower-case names for the command line and messages: broad, phrase, exact;
// lines, google-ads, microsoft-ads.
std::string_view nameOf(MatchType type);
std::string_view nameOf(FileFormat file);
std::optional<MatchType> matchTypeNamed(std::string_view name);
std::optional<FileFormat> fileFormatNamed(std::string_view name);

} // namespace quorlen
