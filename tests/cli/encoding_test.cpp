// Lists in legacy encodings: tables decoded from the encoding found, the
// encoding stated with --encoding, and no platform file ever written with
// bytes that are not UTF-8.

#include "engine/core/utf8_validity.h"
#include "tests/cli/cli_fixture.h"
#include "tests/engine/support/csv_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace quorlen::cli {
namespace {

using testing_support::readCsv;

std::string fixtureBytes(const std::string& name)
{
    return readFile(fs::path(QUORLEN_TABLE_FIXTURES) / name);
}

// A plain list saved in Latin-1, as an old editor on Windows saves it.
const std::string kLatin1 = "laufschuhe\nstra\xDF" "enschuhe\ngr\xF6\xDF" "e 44\ncaf\xE9 cr\xE8me\n";
const std::string kUtf8 = "laufschuhe\nstra\xC3\x9F" "enschuhe\ngr\xC3\xB6\xC3\x9F" "e 44\ncaf\xC3\xA9 cr\xC3\xA8me\n";

const std::string kCyrillicUtf8 =
    "\xD0\xBA\xD1\x83\xD0\xBF\xD0\xB8\xD1\x82\xD1\x8C \xD0\xBA\xD1\x80\xD0\xBE\xD1\x81\xD1\x81\xD0\xBE\xD0\xB2\xD0\xBA"
    "\xD0\xB8\n"; // the first keyword of windows1251.csv

TEST_F(CliTest, TablesInACodePageAreDecodedAndTold)
{
    writeFile(dir_ / "w.csv", fixtureBytes("windows1252.csv"));
    const Outcome western = run({"--line-end=lf", "w.csv"});
    EXPECT_EQ(western.code, 0) << western.err;
    EXPECT_EQ(western.err, "quorlen-cli: w.csv: read as WINDOWS-1252\n");
    EXPECT_EQ(western.out, "laufschuhe herren\nstra\xC3\x9F" "enschuhe\ngr\xC3\xB6\xC3\x9F" "e 44 schuhe\n"
                           "caf\xC3\xA9 cr\xC3\xA8me tasse\nwanderschuhe; wasserdicht\nfr\xC3\xBChjahr sneaker\n");

    writeFile(dir_ / "r.csv", fixtureBytes("windows1251.csv"));
    const Outcome cyrillic = run({"--line-end=lf", "--column=1", "r.csv"});
    EXPECT_EQ(cyrillic.code, 0) << cyrillic.err;
    EXPECT_EQ(cyrillic.err, "quorlen-cli: r.csv: read as WINDOWS-1251\n");
    EXPECT_TRUE(cyrillic.out.starts_with(kCyrillicUtf8)) << cyrillic.out;
    EXPECT_TRUE(isValidUtf8(cyrillic.out));
}

// The case the files are for: a code-page CSV and a campaign typed in UTF-8
// give a file that is UTF-8 throughout, field for field.
TEST_F(CliTest, AdFilesFromACodePageCsvAreUtf8)
{
    writeFile(dir_ / "w.csv", fixtureBytes("windows1252.csv"));
    writeFile(dir_ / "r.csv", fixtureBytes("windows1251.csv"));
    struct Case {
        std::vector<std::string> args;
        std::string keyword; // one the file holds
    };
    // Google refuses the ";" of "wanderschuhe; wasserdicht": Microsoft takes it.
    const std::vector<Case> cases{
        {{"--format=microsoft-ads", "w.csv"}, "stra\xC3\x9F" "enschuhe"},
        {{"--format=google-ads", "--column=1", "r.csv"}, kCyrillicUtf8.substr(0, kCyrillicUtf8.size() - 1)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--campaign=Fr\xC3\xBChjahr", "--ad-group=Schuhe", "-o", "out.csv"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Outcome o = run(args);
        ASSERT_EQ(o.code, 0) << c.args.front() << ": " << o.err;
        const std::string file = readFile(dir_ / "out.csv");
        EXPECT_TRUE(isValidUtf8(file)) << c.args.front();
        bool found = false;
        const auto records = readCsv(file);
        for (const auto& record : records) {
            found = found || std::find(record.begin(), record.end(), c.keyword) != record.end();
            const bool head = record.front() == "Type" || record.front() == "Campaign" || record.front() == "Format Version";
            if (!head) {
                EXPECT_NE(std::find(record.begin(), record.end(), "Fr\xC3\xBChjahr"), record.end()) << c.args.front();
            }
        }
        EXPECT_TRUE(found) << c.args.front();
        EXPECT_GT(records.size(), 4u);
    }
}

// A plain list keeps its bytes as lines; in a platform's file they are
// refused before anything opens, with the list, line and byte, and advice.
TEST_F(CliTest, Latin1ListsKeepTheirBytesAsLinesAndAreRefusedInAdFiles)
{
    writeFile(dir_ / "lat.txt", kLatin1);
    const Outcome lines = run({"--line-end=lf", "lat.txt"});
    EXPECT_EQ(lines.code, 0);
    EXPECT_EQ(lines.out, kLatin1);
    EXPECT_EQ(lines.err, "");
    const Outcome matchTypes = run({"--line-end=lf", "--match=phrase", "lat.txt"});
    EXPECT_EQ(matchTypes.code, 0) << "match-type lines are text, as plain lines are";

    const std::string refused = "line 2: holds byte 0xDF at byte 5, which is not UTF-8, as the platforms' files must be; "
                                "state the list's encoding with --encoding=";
    const std::string looks = "NAME (its lines look like WINDOWS-1252)\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::string brands = list("brands.txt", {"acme"});
    const std::vector<Case> cases{
        {{"--format=google-ads", "--campaign=C", "--ad-group=G", "lat.txt"}, "quorlen-cli: lat.txt " + refused + looks},
        {{"--format=microsoft-ads", "--campaign=C", "--ad-group=G", "lat.txt"}, "quorlen-cli: lat.txt " + refused + looks},
        {{"--format=microsoft-ads", "--campaign=C", "--ad-group=G", brands, "lat.txt"},
         "quorlen-cli: lat.txt " + refused + "2:" + looks},
        {{"--format=google-ads", "--campaign=C", "--ad-group-column=1", "lat.txt", brands},
         "quorlen-cli: lat.txt " + refused + "1:" + looks},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), {"-o", "out.csv"});
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 1) << c.err;
        EXPECT_EQ(o.err, c.err);
        EXPECT_FALSE(fs::exists(dir_ / "out.csv")) << "refused before anything opens: " << c.err;
    }
}

TEST_F(CliTest, EncodingStatesItForEveryListOrOne)
{
    writeFile(dir_ / "lat.txt", kLatin1);
    writeFile(dir_ / "utf8.txt", "d\xC3\xA9j\xC3\xA0\n");
    writeFile(dir_ / "r.csv", fixtureBytes("windows1251.csv"));
    // A plain list decoded, for lines and for files alike.
    EXPECT_EQ(run({"--line-end=lf", "--encoding=latin1", "lat.txt"}).out, kUtf8);
    const Outcome file = run({"--format=google-ads", "--campaign=C", "--ad-group=G", "--encoding=WINDOWS-1252", "lat.txt"});
    EXPECT_EQ(file.code, 0) << file.err;
    EXPECT_TRUE(isValidUtf8(file.out));
    // One list's encoding, the other list's bytes as they are.
    const Outcome one = run({"--line-end=lf", "--separator= ", "--encoding=1:CP1252", "lat.txt", "utf8.txt"});
    EXPECT_EQ(one.code, 0) << one.err;
    EXPECT_EQ(one.out.substr(0, 18), "laufschuhe d\xC3\xA9j\xC3\xA0\n");
    // Stated, it overrides what would be found, and is not told.
    const Outcome koi8 = run({"--line-end=lf", "--column=1", "--encoding=KOI8-R", "r.csv"});
    EXPECT_EQ(koi8.code, 0) << koi8.err;
    EXPECT_EQ(koi8.err, "");
    EXPECT_FALSE(koi8.out.starts_with(kCyrillicUtf8));
    EXPECT_EQ(run({"--line-end=lf", "--column=1", "--encoding=windows-1251", "r.csv"}).out.substr(0, kCyrillicUtf8.size()),
              kCyrillicUtf8);
    // Standard input is a list like any other.
    EXPECT_EQ(run({"--line-end=lf", "--encoding=ISO-8859-1", "-"}, kLatin1).out, kUtf8);
}

TEST_F(CliTest, BytesTheStatedEncodingLacksNameTheLineAndByte)
{
    writeFile(dir_ / "k.txt", "shoes\nbo\x81ts\n");
    const Outcome o = run({"--encoding=WINDOWS-1252", "k.txt"});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "quorlen-cli: k.txt: line 2: byte 0x81 (byte 9 of the file) is no character in WINDOWS-1252\n");
    writeFile(dir_ / "k.csv", "Keyword\r\nshoes\r\nbo\xE9ts\r\n");
    EXPECT_EQ(run({"--encoding=UTF-8", "k.csv"}).err,
              "quorlen-cli: Cannot read file k.csv: line 3: byte 0xE9 (byte 19 of the file) is no character in UTF-8\n");
}

TEST_F(CliTest, EncodingUsageErrors)
{
    const std::string a = list("a.txt", {"x"});
    const std::string b = list("b.txt", {"y"});
    writeFile(dir_ / "book.xlsx", fixtureBytes("openpyxl.xlsx"));
    const std::string hint = "\nTry 'quorlen-cli --help' for more information.\n";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"--encoding=NO-SUCH-ENCODING", a}, "--encoding: unknown encoding 'NO-SUCH-ENCODING' ('iconv --list' shows the names)"},
        {{"--encoding=", a}, "--encoding needs an encoding's name, such as WINDOWS-1252"},
        {{"--encoding=2:", a}, "--encoding needs an encoding's name, such as WINDOWS-1252"},
        {{"--encoding=3:latin1", a, b}, "--encoding=3:latin1: LIST 3 is not given"},
        {{"--encoding=2:latin1", a, "book.xlsx"},
         "--encoding=2:latin1: LIST 2 (book.xlsx) is a workbook, which states its own encoding"},
        {{"--encoding=latin1", "book.xlsx"}, "--encoding goes with LISTs read as text: workbooks (.xlsx, .ods) state their own"},
        {{"--format=microsoft-ads", "--campaign=Fr\xFChjahr", "--ad-group=G", a},
         "--campaign holds byte 0xFC at byte 3, which is not UTF-8, as the platforms' files must be"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.code, 2) << c.message;
        EXPECT_EQ(o.err, "quorlen-cli: " + c.message + hint);
    }
    // Every list but a workbook takes the encoding stated for all.
    EXPECT_EQ(run({"--line-end=lf", "--encoding=latin1", a, "book.xlsx"}).code, 0);
}

} // namespace
} // namespace quorlen::cli
