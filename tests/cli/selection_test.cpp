// --part, --skip and --limit: the run's lines as slices of the whole
// output, and the arithmetic that picks them, exact at any size.

#include "selection.h"
#include "engine/core/wide_count.h"
#include "tests/cli/cli_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorlen::cli {
namespace {

// Every selection is a slice of the whole output, and parts 1..N put
// together are the whole output, whatever the jobs.
TEST_F(CliTest, PartsSkipAndLimitAreSlicesOfTheWholeOutput)
{
    const std::vector<std::string> files{list("1", {"a", "", "ccc"}), list("2", {"x", "yy", "", "z", "w"}),
                                         list("3", {"", "7", "88"})};
    const std::string whole = run(files).out;
    const Lines lines = [&] {
        Lines out;
        std::size_t at = 0;
        while (at < whole.size()) {
            const std::size_t end = whole.find("\r\n", at) + 2;
            out.push_back(whole.substr(at, end - at));
            at = end;
        }
        return out;
    }();
    ASSERT_EQ(lines.size(), 45u);
    const auto slice = [&](std::size_t from, std::size_t to) { return testing_support::concat(lines, from, to); };
    for (const std::string parts : {"1", "2", "7", "45", "46", "100"}) {
        std::string joined;
        const std::size_t n = std::stoul(parts);
        for (std::size_t k = 1; k <= n; ++k) {
            const std::string part = "--part=" + std::to_string(k) + "/" + parts;
            const Outcome o = run({part, "-j2", files[0], files[1], files[2]});
            EXPECT_EQ(o.out, slice((k - 1) * 45 / n, k * 45 / n)) << part;
            EXPECT_EQ(run({part, "--count", files[0], files[1], files[2]}).out, std::to_string(k * 45 / n - (k - 1) * 45 / n) + "\n");
            joined += o.out;
        }
        EXPECT_EQ(joined, whole) << parts;
    }
    struct Slice {
        std::vector<std::string> options;
        std::size_t from, to;
    };
    for (const Slice& s : {Slice{{"--skip=10"}, 10, 45}, Slice{{"--limit=4"}, 0, 4}, Slice{{"--skip=3", "--limit=5"}, 3, 8},
                           Slice{{"--skip=45"}, 45, 45}, Slice{{"--skip=99999999999999999999999"}, 45, 45},
                           Slice{{"--limit=0"}, 0, 0}, Slice{{"--part=2/3", "--skip=2", "--limit=100"}, 17, 30},
                           Slice{{"--part=3/3", "--skip=1", "--limit=2"}, 31, 33}}) {
        for (const char* jobs : {"-j1", "-j2", "-j7"}) {
            std::vector<std::string> args = s.options;
            args.insert(args.end(), {jobs, files[0], files[1], files[2]});
            EXPECT_EQ(run(args).out, slice(s.from, s.to)) << testing::PrintToString(args);
            args.push_back("--size");
            EXPECT_EQ(run(args).out, std::to_string(slice(s.from, s.to).size()) + "\n") << testing::PrintToString(args);
        }
    }
}

TEST_F(CliTest, CountAndSizeAreExactAtAnySize)
{
    Lines tenThousand;
    for (int i = 0; i < 10000; ++i)
        tenThousand.push_back(std::to_string(i % 10));
    const std::string f = list("f", tenThousand);
    EXPECT_EQ(run({"--count", f, f, f, f, f}).out, "100000000000000000000\n");
    // Every line "d d d d d\r\n": 11 bytes.
    EXPECT_EQ(run({"--size", f, f, f, f, f}).out, "1100000000000000000000\n");
    EXPECT_EQ(run({"--count", "--part=3/7", f, f, f, f, f}).out, "14285714285714285714\n");
    EXPECT_EQ(run({"--count", "--skip=99999999999999999990", f, f, f, f, f}).out, "10\n");
    EXPECT_EQ(run({"--size", "--skip=99999999999999999990", "--prefix=ab", f, f, f, f, f}).out, "130\n");
    EXPECT_EQ(run({"--skip=99999999999999999998", "--line-end=lf", f, f, f, f, f}).out, "9 9 9 9 8\n9 9 9 9 9\n");
}

// The edges of --part and --skip: any size, never an overflow.
TEST_F(CliTest, SelectionEdgesAtAnySize)
{
    const std::string max = "115792089237316195423570985008687907853269984665640564039457584007913129639935"; // 2^256 - 1
    const std::vector<std::string> small{list("1", {"a", "", "ccc"}), list("2", {"x", "yy", "", "z", "w"}),
                                         list("3", {"", "7", "88"})}; // 45 lines
    Lines tenThousand;
    for (int i = 0; i < 10000; ++i)
        tenThousand.push_back(std::to_string(i));
    const std::string f = list("f", tenThousand);
    const std::vector<std::string> huge{f, f, f, f, f}; // 10^20 lines

    struct Case {
        const char* name;
        std::vector<std::string> options;
        const std::vector<std::string>& lists;
        std::string first; // the first line of the selection as a --skip
        std::string count;
    };
    const std::vector<Case> cases{
        {"TopSkipWholeOutput", {"--skip=" + max}, small, "45", "0"},
        {"TopSkipLastPart", {"--part=2/2", "--skip=" + max}, small, "45", "0"},
        {"TopSkipFirstPart", {"--part=1/2", "--skip=" + max}, small, "22", "0"},
        {"TopSkipAndLimit", {"--part=3/3", "--skip=" + max, "--limit=" + max}, small, "45", "0"},
        {"SkipToTheEndOfAPart", {"--part=2/3", "--skip=14"}, small, "29", "1"},
        {"SkipPastTheEndOfAPart", {"--part=2/3", "--skip=16"}, small, "30", "0"},
        {"LastOf2To64Parts", {"--part=18446744073709551616/18446744073709551616"}, small, "44", "1"},
        {"FirstOf2To64Parts", {"--part=1/18446744073709551616"}, small, "0", "0"},
        {"OneLinePartOf45Times2To100", {"--part=8873554201597605810476922437632/57044277010270323067351644241920"},
         small, "6", "1"},
        {"EmptyPartOf45Times2To100", {"--part=8873554201597605810476922437633/57044277010270323067351644241920"},
         small, "7", "0"},
        {"LastOfTheMostParts", {"--part=" + max + "/" + max}, small, "44", "1"},
        {"LastButOneOfTheMostParts",
         {"--part=115792089237316195423570985008687907853269984665640564039457584007913129639934/" + max}, small, "44",
         "0"},
        {"PartsAboveTheLinesAtAnySize",
         {"--part=7147659765135024208787310184604401539483285038784241105075112444880367920834/"
          "57896044618658097711785492504343953926634992332820282019728792003956564832313"},
         huge, "12345678901234567889", "1"},
        {"NearlyTheLastOfTheMostParts",
         {"--part=115792089237316195422413064116314745899034274815553684960924884161256723999541/" + max}, huge,
         "99999999999999999998", "1"},
        {"PartsJustAbove2To64", {"--part=18446744073709551621/36893488147419103239"}, huge, "50000000000000000001", "3"},
        {"PartsJustAbove2To66", {"--part=73786976294838206464/73786976294838206465", "--skip=1"}, huge,
         "99999999999999999998", "0"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        args.insert(args.end(), c.lists.begin(), c.lists.end());
        std::vector<std::string> counting = args;
        counting.push_back("--count");
        const Outcome counted = run(counting);
        EXPECT_EQ(counted.code, 0) << c.name << ": " << counted.err;
        EXPECT_EQ(counted.out, c.count + "\n") << c.name;

        args.insert(args.begin(), "--limit=3");
        std::vector<std::string> skipping{"--skip=" + c.first, "--limit=" + c.count};
        skipping.insert(skipping.end(), c.lists.begin(), c.lists.end());
        const Outcome written = run(args);
        EXPECT_EQ(written.code, 0) << c.name << ": " << written.err;
        EXPECT_EQ(written.err, "") << c.name;
        EXPECT_EQ(written.out, run(skipping).out) << c.name;
    }
    EXPECT_EQ(run({"--part=1/" + max + "0", small[0]}).code, 2) << "2^256 parts are out of range";
    EXPECT_EQ(run({"--part=" + max + "0/" + max, small[0]}).code, 2);
}


// ---- The arithmetic, directly ----

// Known answers: edges at 0 and at the total, parts beyond the lines, and
// totals past 64 bits, where k * total passes even 256 bits.
TEST(SelectedRangeTest, KnownAnswersAtAnySize)
{
    const std::string max = "115792089237316195423570985008687907853269984665640564039457584007913129639935"; // 2^256 - 1
    const std::string maxThird = "38597363079105398474523661669562635951089994888546854679819194669304376546645";
    struct Case {
        const char* name;
        std::string total, part, parts, skip;
        std::optional<std::string> limit;
        std::string first, count;
    };
    const std::vector<Case> cases{
        {"Whole", "45", "1", "1", "0", {}, "0", "45"},
        {"FirstOfSeven", "45", "1", "7", "0", {}, "0", "6"},
        {"MiddleOfSeven", "45", "4", "7", "0", {}, "19", "6"},
        {"LastOfSeven", "45", "7", "7", "0", {}, "38", "7"},
        {"NothingToSplit", "0", "3", "3", "0", {}, "0", "0"},
        {"NothingToSkip", "0", "1", "1", "5", "2", "0", "0"},
        {"EmptyPartOfMorePartsThanLines", "45", "2", "100", "0", {}, "0", "0"},
        {"OneLinePartOfMorePartsThanLines", "45", "3", "100", "0", {}, "0", "1"},
        {"LastOfMorePartsThanLines", "45", "100", "100", "0", {}, "44", "1"},
        {"SkipToTheEndOfAPart", "45", "2", "3", "15", {}, "30", "0"},
        {"SkipPastTheEndOfAPart", "45", "2", "3", "16", {}, "30", "0"},
        {"SkipAndLimitInAPart", "45", "2", "3", "2", "100", "17", "13"},
        {"LimitZero", "45", "1", "1", "3", "0", "3", "0"},
        {"LimitToTheEnd", "45", "1", "1", "40", "5", "40", "5"},
        {"LimitPastTheEnd", "45", "1", "1", "40", "6", "40", "5"},
        {"PartOf10To20", "100000000000000000000", "3", "7", "0", {}, "28571428571428571428", "14285714285714285714"},
        {"ThirdOfTheLargestTotal", max, "2", "3", "0", {}, maxThird, maxThird},
        {"PartsPast64Bits", "1361129467683753853853498429727072845831", "9223372036854775808", "18446744073709551617",
         "0", {}, "680564733841876926816068750421279113225", "73786976294838206460"},
        {"SkipPast64BitsInTheLastThird", max, "3", "3", "18446744073709551616", {},
         "77194726158210796949047323339125271902179989777093709359656836082682462644906",
         "38597363079105398474523661669562635951089994888546854679800747925230666995029"},
        {"TopSkipOfTheLargestTotal", max, "1", "1", max, max, max, "0"},
        {"LastOfTheMostParts", max, max, max, "0", {}, "115792089237316195423570985008687907853269984665640564039457584007913129639934", "1"},
    };
    const auto wide = [](const std::string& digits) { return *WideCount::parse(digits); };
    for (const Case& c : cases) {
        Selection s{wide(c.part), wide(c.parts), wide(c.skip), std::nullopt};
        if (c.limit)
            s.limit = wide(*c.limit);
        const LineRange range = selectedRange(s, wide(c.total));
        EXPECT_EQ(range.first.toString(), c.first) << c.name;
        EXPECT_EQ(range.count.toString(), c.count) << c.name;
    }
}

// Every small selection against plain 64-bit arithmetic; and a run that
// ended after any number of its lines, run again with the resume figures,
// writes exactly the rest.
TEST(SelectedRangeTest, SmallSelectionsAndEveryResume)
{
    for (std::uint64_t total = 0; total <= 12; ++total)
        for (std::uint64_t parts = 1; parts <= 5; ++parts)
            for (std::uint64_t part = 1; part <= parts; ++part)
                for (std::uint64_t skip = 0; skip <= 4; ++skip)
                    for (const std::optional<std::uint64_t> limit :
                         {std::optional<std::uint64_t>(), std::optional<std::uint64_t>(0), std::optional<std::uint64_t>(1),
                          std::optional<std::uint64_t>(3)}) {
                        const std::string where = std::to_string(part) + "/" + std::to_string(parts) + " of "
                                                  + std::to_string(total) + " skip " + std::to_string(skip)
                                                  + " limit " + (limit ? std::to_string(*limit) : "none");
                        const std::uint64_t from = (part - 1) * total / parts;
                        const std::uint64_t to = part * total / parts;
                        const std::uint64_t first = std::min(from + skip, to);
                        const std::uint64_t count = std::min(to - first, limit.value_or(to - first));
                        Selection s{part, parts, skip, std::nullopt};
                        if (limit)
                            s.limit = *limit;
                        const LineRange range = selectedRange(s, total);
                        ASSERT_EQ(range.first.toString(), std::to_string(first)) << where;
                        ASSERT_EQ(range.count.toString(), std::to_string(count)) << where;
                        for (std::uint64_t written = 0; written <= count; ++written) {
                            const Resume resume = resumeAfter(s, range, written);
                            EXPECT_EQ(resume.limit.has_value(), limit.has_value()) << where;
                            const LineRange rest = selectedRange({part, parts, resume.skip, resume.limit}, total);
                            EXPECT_EQ(rest.first.toString(), std::to_string(first + written)) << where << " written " << written;
                            EXPECT_EQ(rest.count.toString(), std::to_string(count - written)) << where << " written " << written;
                        }
                    }
}

TEST(ResumeTest, FiguresPast64Bits)
{
    const WideCount skip = *WideCount::parse("100000000000000000000");
    const WideCount written = *WideCount::parse("18446744073709551616");
    const LineRange range{skip, *WideCount::parse("36893488147419103232")};
    const Resume open = resumeAfter({1, 1, skip, std::nullopt}, range, written);
    EXPECT_EQ(open.skip.toString(), "118446744073709551616");
    EXPECT_FALSE(open.limit);
    const Resume limited = resumeAfter({1, 1, skip, range.count}, range, written);
    EXPECT_EQ(limited.skip.toString(), "118446744073709551616");
    ASSERT_TRUE(limited.limit);
    EXPECT_EQ(limited.limit->toString(), "18446744073709551616");
}

} // namespace
} // namespace quorlen::cli
