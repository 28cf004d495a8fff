// What the ad-platform files make of lists pasted from accounts and
// spreadsheets: match-type notation, lines the platforms take as one
// keyword, empty lines.

#include "tests/cli/cli_fixture.h"
#include "tests/engine/support/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorlen::cli {
namespace {

using testing_support::CsvRecords;
using testing_support::readCsv;

const std::vector<std::string> kGoogle{"--format=google-ads", "--campaign=C", "--ad-group=G"};

std::vector<std::string> with(std::vector<std::string> args, const std::vector<std::string>& more)
{
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Refused as it is (rows_test), written once the notation is off: every
// keyword in the match types asked for, read back.
TEST_F(CliTest, StripNotationMakesPastedKeywordsFit)
{
    const std::string pasted = list("pasted.txt", {"\"cheap shoes\"", "[used shoes]", "+red +boots", "-free"});
    const Outcome o = run(with(kGoogle, {"--strip-notation", "--match=broad,exact", "-o", "out.csv", pasted}));
    ASSERT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, "quorlen-cli: pasted.txt: 4 lines without their notation\n");
    const CsvRecords expected{{"Campaign", "Ad group", "Keyword", "Criterion Type"},
                              {"C", "G", "cheap shoes", "Broad"},
                              {"C", "G", "cheap shoes", "Exact"},
                              {"C", "G", "used shoes", "Broad"},
                              {"C", "G", "used shoes", "Exact"},
                              {"C", "G", "red boots", "Broad"},
                              {"C", "G", "red boots", "Exact"},
                              {"C", "G", "free", "Broad"},
                              {"C", "G", "free", "Exact"}};
    EXPECT_EQ(readCsv(readFile(dir_ / "out.csv")), expected);
    // --tidy leaves notation alone: the run is still refused.
    EXPECT_EQ(run(with(kGoogle, {"--tidy", "-o", "tidy.csv", pasted})).code, 1);
    EXPECT_EQ(run(with(kGoogle, {"--tidy", "--strip-notation", "-o", "tidy.csv", pasted})).code, 0);
}

// A brand list as people keep it: an empty line at the end's place, a
// trailing blank, capitals. Each run of an ad-platform file says so; plain
// lines and -q say nothing; --unique=platform drops the repeats, and
// --check counts the rows they would repeat.
TEST_F(CliTest, ListsNoteEmptyLinesAndLinesThePlatformsTakeAsOne)
{
    const std::string brands = list("brands.txt", {"Nike", "ASICS ", "", "asics", "NIKE"});
    const std::string products = list("products.txt", {"running shoes", "trail shoes", "socks"});
    const std::string empty = "quorlen-cli: brands.txt: 1 empty line: 3 keywords have no part from it\n";
    const std::string repeats = "quorlen-cli: brands.txt: lines 2 and 4 differ only in case and blanks: the platforms "
                                "take them as one keyword (and 1 more such line); --unique=platform drops such lines\n";
    const Outcome written = run(with(kGoogle, {"-o", "out.csv", brands, products}));
    ASSERT_EQ(written.code, 0) << written.err;
    EXPECT_EQ(written.err, empty + repeats);
    EXPECT_EQ(readCsv(readFile(dir_ / "out.csv")).size(), 1u + 5 * 3);
    EXPECT_EQ(run(with(kGoogle, {"-q", "--count", brands, products})).err, "");
    EXPECT_EQ(run({"--count", brands, products}).err, "") << "plain lines";

    const Outcome unique = run(with(kGoogle, {"--unique=platform", "-o", "unique.csv", brands, products}));
    ASSERT_EQ(unique.code, 0) << unique.err;
    EXPECT_EQ(unique.err, "quorlen-cli: brands.txt: 2 duplicates dropped\n" + empty);
    const CsvRecords records = readCsv(readFile(dir_ / "unique.csv"));
    ASSERT_EQ(records.size(), 1u + 3 * 3);
    EXPECT_EQ(records[1], (std::vector<std::string>{"C", "G", "Nike running shoes", "Broad"}));
    EXPECT_EQ(records[4], (std::vector<std::string>{"C", "G", "ASICS  running shoes", "Broad"}));
    EXPECT_EQ(records[7], (std::vector<std::string>{"C", "G", "running shoes", "Broad"}));

    // Two repeating lines, three products, two match types, two orders:
    // their rows in every order are those of the keywords they take part in.
    const Outcome check = run(with(kGoogle, {"--check", "--match=broad,exact", brands, products}));
    EXPECT_NE(check.out.find("\nrows repeating a keyword in other case or blanks: 12\n"), std::string::npos)
        << check.out;
    const Outcome all = run(with(kGoogle, {"--check", "--orders=all", brands, products}));
    EXPECT_NE(all.out.find("\nrows repeating a keyword in other case or blanks: 12\n"), std::string::npos) << all.out;
    EXPECT_EQ(run({"--check", brands, products}).out.find("repeating"), std::string::npos) << "plain lines";
}

} // namespace
} // namespace quorlen::cli
