// quorlen-cli in process: arguments and streams in, exit code out.

#include "cli_run.h"
#include "engine/core/wide_count.h"
#include "tests/engine/support/sequence_reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace quorlen::cli {
namespace {

namespace fs = std::filesystem;
using testing_support::Lines;

struct Outcome {
    int code = 0;
    std::string out;
    std::string err;
};

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

class CliTest : public testing::Test {
protected:
    void SetUp() override
    {
        dir_ = fs::temp_directory_path() / ("quorlen-cli-" + std::to_string(::getpid()) + "-"
                                            + testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        fs::current_path(dir_);
    }
    void TearDown() override
    {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(dir_);
    }

    // Runs the command with standard input, output and error as files.
    Outcome run(std::vector<std::string> args, const std::string& input = {})
    {
        writeFile(dir_ / ".in", input);
        const int in = ::open((dir_ / ".in").c_str(), O_RDONLY | O_CLOEXEC);
        const int out = ::open((dir_ / ".out").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        const int err = ::open((dir_ / ".err").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        environment.in = in;
        environment.out = out;
        environment.err = err;
        Outcome o;
        o.code = runCli(args, environment);
        ::close(in);
        ::close(out);
        ::close(err);
        o.out = readFile(dir_ / ".out");
        o.err = readFile(dir_ / ".err");
        return o;
    }

    // The lines as a keyword file, CR LF after each.
    std::string list(const std::string& name, const Lines& lines)
    {
        std::string bytes;
        for (const auto& l : lines)
            bytes += l + "\r\n";
        writeFile(dir_ / name, bytes);
        return name;
    }

    fs::path dir_;
    Environment environment;
};

TEST_F(CliTest, WritesWhatTheWindowWritesForTheSameFiles)
{
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::vector<std::string> files; // raw bytes of each keyword file
        std::vector<Lines> lines;       // what the window loads from them
    };
    const std::vector<Case> cases{
        {"TwoLists", {"a\r\nb\r\n", "x\ny"}, {{"a", "b"}, {"x", "y"}}},
        {"EmptyLinesAndBreaks", {"red\r\r\n", "\ncar\rbike\n", "z"}, {{"red", ""}, {"", "car", "bike"}, {"z"}}},
        {"EmptyFileTakesNoPart", {"a\nb\n", "", "c\n"}, {{"a", "b"}, {}, {"c"}}},
        {"EveryFileEmpty", {"", "\0tail"s}, {{}, {}}},
        {"BytesAsTheyAre", {"\xEF\xBB\xBF\xFF\x01 \t\n\xC3\xA9", "x\0y"s}, {{"\xEF\xBB\xBF\xFF\x01 \t", "\xC3\xA9"}, {"x"}}},
        {"FiveLists", {"a\nb", "c", "\nd", "e\nf\ng", "h"}, {{"a", "b"}, {"c"}, {"", "d"}, {"e", "f", "g"}, {"h"}}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args;
        for (std::size_t k = 0; k < c.files.size(); ++k) {
            writeFile(dir_ / ("list" + std::to_string(k)), c.files[k]);
            args.push_back("list" + std::to_string(k));
        }
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 0) << c.name << o.err;
        EXPECT_EQ(o.out, testing_support::windowRunBytes(c.lines, dir_ / "window.txt")) << c.name;
    }
}

TEST_F(CliTest, StandardInputIsAList)
{
    const std::string b = list("b", {"x", "y"});
    const Outcome o = run({"-", b}, "p\rq");
    EXPECT_EQ(o.code, 0);
    EXPECT_EQ(o.out, "p x\r\np y\r\nq x\r\nq y\r\n");
    EXPECT_EQ(run({b, "-"}, "").out, "x\r\ny\r\n");
}

TEST_F(CliTest, AnEmptyListIsNamedOnStandardError)
{
    writeFile(dir_ / "empty.txt", "");
    const Outcome o = run({list("a", {"a"}), "empty.txt"});
    EXPECT_EQ(o.out, "a\r\n");
    EXPECT_EQ(o.err, "quorlen-cli: note: empty.txt holds no line and takes no part\n");
}

// Lists as people paste them: stray blanks, capitals, repeats that only
// show after trimming or lowering, an empty line, bytes that are not UTF-8.
TEST_F(CliTest, TidyRulesApplyToEachListAsItIsRead)
{
    const std::string brands = list("brands.txt", {" Acme ", "acme", "ACME", "", "Zeta\t\tco", "", "\xC9" "COLE"});
    const std::string cities = list("cities.txt", {"İSTANBUL", "paris", "paris"});
    struct Case {
        std::vector<std::string> options;
        std::vector<Lines> columns; // the lists after the rules
        std::string err;
    };
    const std::vector<Case> cases{
        {{}, {{" Acme ", "acme", "ACME", "", "Zeta\t\tco", "", "\xC9" "COLE"}, {"İSTANBUL", "paris", "paris"}}, ""},
        {{"--trim"},
         {{"Acme", "acme", "ACME", "", "Zeta co", "", "\xC9" "COLE"}, {"İSTANBUL", "paris", "paris"}},
         "quorlen-cli: brands.txt: 2 lines trimmed\n"},
        {{"--lower"},
         {{" acme ", "acme", "acme", "", "zeta\t\tco", "", "\xC9" "cole"}, {"istanbul", "paris", "paris"}},
         "quorlen-cli: brands.txt: 4 lines lowered\nquorlen-cli: cities.txt: 1 line lowered\n"},
        {{"--unique"},
         {{" Acme ", "acme", "ACME", "", "Zeta\t\tco", "\xC9" "COLE"}, {"İSTANBUL", "paris"}},
         "quorlen-cli: brands.txt: 1 duplicate dropped\nquorlen-cli: cities.txt: 1 duplicate dropped\n"},
        {{"--trim", "--unique"},
         {{"Acme", "acme", "ACME", "", "Zeta co", "\xC9" "COLE"}, {"İSTANBUL", "paris"}},
         "quorlen-cli: brands.txt: 1 duplicate dropped, 2 lines trimmed\n"
         "quorlen-cli: cities.txt: 1 duplicate dropped\n"},
        {{"--tidy"},
         {{"acme", "", "zeta co", "\xC9" "cole"}, {"istanbul", "paris"}},
         "quorlen-cli: brands.txt: 3 duplicates dropped, 2 lines trimmed, 4 lines lowered\n"
         "quorlen-cli: cities.txt: 1 duplicate dropped, 1 line lowered\n"},
        {{"--tidy", "--quiet"}, {{"acme", "", "zeta co", "\xC9" "cole"}, {"istanbul", "paris"}}, ""},
        {{"-q", "--lower", "--trim", "--unique"}, {{"acme", "", "zeta co", "\xC9" "cole"}, {"istanbul", "paris"}}, ""},
    };
    for (const Case& c : cases) {
        for (const char* jobs : {"-j1", "-j2"}) {
            std::vector<std::string> args = c.options;
            args.insert(args.end(), {jobs, brands, cities});
            const Outcome o = run(args);
            EXPECT_EQ(o.code, 0) << testing::PrintToString(args);
            EXPECT_EQ(o.out, testing_support::concat(testing_support::referenceLines(c.columns, LineFormat{})))
                << testing::PrintToString(args);
            EXPECT_EQ(o.err, c.err) << testing::PrintToString(args);
        }
    }
    // A list the rules leave as it was is not named; standard input is "-".
    const Outcome o = run({"--tidy", "-", list("tidy.txt", {"a", "b"})}, "X\nx\n");
    EXPECT_EQ(o.out, "x a\r\nx b\r\n");
    EXPECT_EQ(o.err, "quorlen-cli: -: 1 duplicate dropped, 1 line lowered\n");
}

// Counts, sizes, parts, skip and limit all work on the tidied lists, so a
// job split into parts needs the same rules on every part.
TEST_F(CliTest, SelectionsCountTheTidiedLists)
{
    const std::vector<std::string> files{list("1", {"A", "a", " a", "", "b", "B "}), list("2", {"x", "x", "y  z", "Y z"})};
    const std::string whole = run({"--tidy", "-q", files[0], files[1]}).out;
    EXPECT_EQ(whole, "a x\r\na y z\r\nx\r\ny z\r\nb x\r\nb y z\r\n");
    EXPECT_EQ(run({"--tidy", "--count", files[0], files[1]}).out, "6\n");
    EXPECT_EQ(run({"--tidy", "--size", files[0], files[1]}).out, std::to_string(whole.size()) + "\n");
    EXPECT_EQ(run({"--tidy", "--part=2/3", files[0], files[1]}).out, "x\r\ny z\r\n");
    EXPECT_EQ(run({"--tidy", "--skip=3", "--limit=2", "-j2", files[0], files[1]}).out, "y z\r\nb x\r\n");
    // Notes go to standard error only: the answer stays a bare number.
    const Outcome count = run({"--unique", "--count", files[1]});
    EXPECT_EQ(count.out, "3\n");
    EXPECT_EQ(count.err, "quorlen-cli: 2: 1 duplicate dropped\n");
}

TEST_F(CliTest, QuietSilencesNotesButNotFailures)
{
    writeFile(dir_ / "empty.txt", "");
    const std::string a = list("a", {"a"});
    const Outcome quiet = run({"--quiet", a, "empty.txt"});
    EXPECT_EQ(quiet.out, "a\r\n");
    EXPECT_EQ(quiet.err, "");
    const Outcome failure = run({"-q", "--tidy", a, "missing.txt"});
    EXPECT_EQ(failure.code, 1);
    EXPECT_EQ(failure.err, "quorlen-cli: Cannot open file missing.txt: No such file or directory\n");
}

TEST_F(CliTest, FormatOptionsForEveryJobCount)
{
    const std::vector<Lines> columns{{"red", "", "blue"}, {"car", "bike"}, {"", "x y"}};
    const std::vector<std::string> files{list("1", columns[0]), list("2", columns[1]), list("3", columns[2])};
    struct Case {
        std::vector<std::string> options;
        LineFormat format;
    };
    const std::vector<Case> cases{
        {{}, {}},
        {{"--separator=+"}, {"+", "", "", "\r\n"}},
        {{"--separator="}, {"", "", "", "\r\n"}},
        {{"--separator", " - ", "--line-end", "lf"}, {" - ", "", "", "\n"}},
        {{"--prefix=[", "--suffix=]"}, {" ", "[", "]", "\r\n"}},
        {{"--prefix=\"", "--suffix=\"", "--line-end=lf"}, {" ", "\"", "\"", "\n"}},
        {{"--prefix", "-x", "--suffix=", "--line-end=crlf"}, {" ", "-x", "", "\r\n"}},
    };
    for (const Case& c : cases) {
        const std::string expected = testing_support::concat(testing_support::referenceLines(columns, c.format));
        for (const char* jobs : {"--jobs=1", "--jobs=2", "-j7"}) {
            std::vector<std::string> args = c.options;
            args.push_back(jobs);
            args.insert(args.end(), files.begin(), files.end());
            const Outcome o = run(args);
            EXPECT_EQ(o.code, 0) << o.err;
            EXPECT_EQ(o.out, expected) << testing::PrintToString(args);
        }
    }
}

TEST_F(CliTest, OutputFileIsReplacedOrAppendedTo)
{
    const std::string a = list("a", {"a", "b"});
    writeFile(dir_ / "out.txt", "old content that is longer\r\n");
    EXPECT_EQ(run({"-o", "out.txt", a}).code, 0);
    EXPECT_EQ(readFile(dir_ / "out.txt"), "a\r\nb\r\n");
    EXPECT_EQ(run({"--output=out.txt", "--append", "--line-end=lf", a}).code, 0);
    EXPECT_EQ(readFile(dir_ / "out.txt"), "a\r\nb\r\na\nb\n");
    EXPECT_EQ(run({"--append", "-oout.txt", "-j2", a}).code, 0);
    EXPECT_EQ(readFile(dir_ / "out.txt"), "a\r\nb\r\na\nb\na\r\nb\r\n");
}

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

TEST_F(CliTest, UsageErrorsExitTwoWithAHint)
{
    const std::string a = list("a", {"a"});
    const std::vector<std::vector<std::string>> cases{
        {"--bogus", a},      {"-z", a},           {},
        {a, a, a, a, a, a},  {"-", "-"},          {"--part=0/3", a},
        {"--part=4/3", a},   {"--part=3", a},     {"--part=1/0", a},
        {"--skip=-1", a},    {"--limit=1e3", a},  {"--line-end=cr", a},
        {"--jobs=0", a},     {"-j", "x", a},      {"--append", a},
        {"--count", "--size", a}, {a, "--output"},
    };
    for (const auto& args : cases) {
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 2) << testing::PrintToString(args);
        EXPECT_EQ(o.out, "");
        EXPECT_TRUE(o.err.starts_with("quorlen-cli: ")) << o.err;
        EXPECT_TRUE(o.err.ends_with("\nTry 'quorlen-cli --help' for more information.\n")) << o.err;
        EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 2) << o.err;
    }
}

// getopt's own wording, as glibc prints it with opterr on.
TEST_F(CliTest, OptionErrorsInGetoptsWords)
{
    const std::string a = list("a", {"a"});
    const std::string all = " '--output' '--append' '--force' '--separator' '--prefix' '--suffix' '--line-end' '--part'"
                            " '--skip' '--limit' '--count' '--size' '--jobs' '--progress' '--no-progress' '--format'"
                            " '--match' '--negative' '--campaign' '--ad-group' '--ad-group-column' '--no-header' '--orders' '--check' '--help'"
                            " '--version' '--trim' '--lower' '--unique' '--tidy' '--quiet'";
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases{
        {{"--li", a}, "option '--li' is ambiguous; possibilities: '--line-end' '--limit'"},
        {{"--li=3", a}, "option '--li=3' is ambiguous; possibilities: '--line-end' '--limit'"},
        {{"--p", "1/2", a}, "option '--p' is ambiguous; possibilities: '--prefix' '--part' '--progress'"},
        {{"--s", a}, "option '--s' is ambiguous; possibilities: '--separator' '--suffix' '--skip' '--size'"},
        {{"--=3", a}, "option '--=3' is ambiguous; possibilities:" + all},
        {{"--count=3", a}, "option '--count' doesn't allow an argument"},
        {{"--cou=", a}, "option '--count' doesn't allow an argument"},
        {{"--help=x", a}, "option '--help' doesn't allow an argument"},
        {{"--no-p=1", a}, "option '--no-progress' doesn't allow an argument"},
        {{a, "--output"}, "option '--output' requires an argument"},
        {{a, "--lim"}, "option '--limit' requires an argument"},
        {{a, "-o"}, "option requires an argument -- 'o'"},
        {{a, "-hj"}, "option requires an argument -- 'j'"},
        {{"-x", a}, "invalid option -- 'x'"},
        {{"--count", "-hx", a}, "invalid option -- 'x'"},
        {{"-:", a}, "invalid option -- ':'"},
        {{"--foo", a}, "unrecognized option '--foo'"},
        {{a, "--foo=--count"}, "unrecognized option '--foo=--count'"},
        {{"--counts", a}, "unrecognized option '--counts'"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.code, 2) << testing::PrintToString(c.args);
        EXPECT_EQ(o.out, "");
        EXPECT_EQ(o.err, "quorlen-cli: " + c.message + "\nTry 'quorlen-cli --help' for more information.\n");
    }
    // A whole name wins over the longer names it begins, an abbreviation
    // of one name is that name.
    EXPECT_EQ(run({"--pre=[", "--suf", "]", "--lim=1", "--cou", a, a}).out, "1\n");
    EXPECT_EQ(run({"--pre=[", "--suf", "]", "--line=lf", a}).out, "[a]\n");
}

TEST_F(CliTest, HelpAndVersion)
{
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.code, 0);
    for (const char* option : {"--output", "--append", "--separator", "--prefix", "--suffix", "--line-end", "--count",
                               "--size", "--skip", "--limit", "--part", "--jobs", "--progress", "--no-progress",
                               "--force", "--trim", "--lower", "--unique", "--tidy", "--quiet", "--help",
                               "--version", "Examples:"})
        EXPECT_NE(help.out.find(option), std::string::npos) << option;
    EXPECT_EQ(run({"-h"}).out, help.out);
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_TRUE(version.out.starts_with("quorlen-cli ")) << version.out;
}

TEST_F(CliTest, FailuresExitOneWithTheWindowsTexts)
{
    const std::string a = list("a", {"a"});
    fs::create_directories(dir_ / "folder");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases{
        {{"missing.txt", a}, "quorlen-cli: Cannot open file missing.txt: No such file or directory\n"},
        {{a, "folder"}, "quorlen-cli: Cannot open file folder: Is a directory\n"},
        {{"-o", "no/such/out.txt", a}, "quorlen-cli: Cannot create file no/such/out.txt: No such file or directory\n"},
        {{"-o", "folder", a}, "quorlen-cli: Cannot create file folder: Is a directory\n"},
        {{"-o", "/dev/full", a},
         "quorlen-cli: Cannot write file /dev/full: No space left on device\n"
         "quorlen-cli: 0 of 1 lines are in /dev/full; to finish: add --skip=0 --append\n"},
        {{"-o", "/dev/full", "-j2", a, a},
         "quorlen-cli: Cannot write file /dev/full: No space left on device\n"
         "quorlen-cli: 0 of 1 lines are in /dev/full; to finish: add --skip=0 --append\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.code, 1) << testing::PrintToString(c.args);
        EXPECT_EQ(o.err, c.err);
    }
    EXPECT_FALSE(fs::exists(dir_ / "no"));
}

TEST_F(CliTest, StandardOutputFailures)
{
    const std::string a = list("a", {"a", "b"});
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    environment.out = full;
    const auto runInto = [&](std::vector<std::string> args) {
        const int err = ::open((dir_ / ".err").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        environment.err = err;
        const int code = runCli(args, environment);
        ::close(err);
        return Outcome{code, {}, readFile(dir_ / ".err")};
    };
    const std::string failed = "quorlen-cli: Cannot write standard output: No space left on device\n";
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const std::vector<Case> cases{
        {{a}, failed + "quorlen-cli: 0 of 2 lines went to standard output; to finish: add --skip=0 and append to the same output\n"},
        {{"--count", a}, failed},
        {{"-j2", a, a}, failed + "quorlen-cli: 0 of 4 lines went to standard output; to finish: add --skip=0 and append to the same output\n"},
    };
    for (const Case& c : cases) {
        const Outcome o = runInto(c.args);
        EXPECT_EQ(o.code, 1);
        EXPECT_EQ(o.err, c.err);
    }
    ::close(full);

    // A reader that has gone ends the run quietly.
    int pipe[2];
    ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
    ::close(pipe[0]);
    std::signal(SIGPIPE, SIG_IGN);
    environment.out = pipe[1];
    const Outcome o = runInto({a, a, a});
    ::close(pipe[1]);
    EXPECT_EQ(o.code, 128 + SIGPIPE);
    EXPECT_EQ(o.err, "");
}

// A file that cannot grow (a size limit here, a full disk alike): the run
// ends with the failure and the advice that finishes the job once there is
// room, and the file holds exactly the whole lines that fitted.
TEST_F(CliTest, AFailedWriteKeepsWholeLinesAndTellsHowToFinish)
{
    const std::string a = list("a", {"alpha", "beta", "", "gamma delta"});
    const std::string b = list("b", {"one", "two", "three"});
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    // The limit holds for standard error's file too: room for the messages.
    struct Case {
        std::string jobs;
        std::vector<std::string> selection;
        std::size_t skip;
        bool limited;
        rlim_t fileLimit;
    };
    const std::vector<Case> cases{
        {"-j1", {}, 0, false, 200},
        {"-j2", {}, 0, false, 333},
        {"-j7", {"--skip=5", "--limit=20"}, 5, true, 210},
    };
    for (const Case& c : cases) {
        const auto command = [&](std::vector<std::string> options) {
            std::vector<std::string> args{c.jobs};
            args.insert(args.end(), options.begin(), options.end());
            args.insert(args.end(), {a, b, b});
            return args;
        };
        std::vector<std::string> selected = c.selection;
        const std::string whole = run(command(selected)).out;
        selected.insert(selected.end(), {"-o", "out.txt"});
        rlimit small = old;
        small.rlim_cur = c.fileLimit;
        ::setrlimit(RLIMIT_FSIZE, &small);
        const Outcome failed = run(command(selected));
        ::setrlimit(RLIMIT_FSIZE, &old);

        std::size_t lines = 0;
        std::size_t bytes = 0;
        for (std::size_t end; (end = whole.find('\n', bytes)) != std::string::npos && end < c.fileLimit; ++lines)
            bytes = end + 1;
        const auto total = static_cast<std::size_t>(std::count(whole.begin(), whole.end(), '\n'));
        ASSERT_LT(lines, total) << c.jobs;
        EXPECT_EQ(failed.code, 1) << c.jobs;
        EXPECT_EQ(readFile(dir_ / "out.txt"), whole.substr(0, bytes)) << c.jobs;
        std::vector<std::string> finish{"--skip=" + std::to_string(c.skip + lines)};
        if (c.limited)
            finish.push_back("--limit=" + std::to_string(total - lines));
        finish.push_back("--append");
        std::string advice = "add";
        for (const std::string& option : finish)
            advice += " " + option;
        EXPECT_EQ(failed.err, "quorlen-cli: Cannot write file out.txt: File too large\nquorlen-cli: " + std::to_string(lines)
                                  + " of " + std::to_string(total) + " lines are in out.txt; to finish: " + advice + "\n")
            << c.jobs;

        // The advice, taken as it stands, finishes the job.
        finish.insert(finish.end(), {"-o", "out.txt"});
        EXPECT_EQ(run(command(finish)).code, 0) << c.jobs;
        EXPECT_EQ(readFile(dir_ / "out.txt"), whole) << c.jobs;
    }
    std::signal(SIGXFSZ, previous);
}

TEST_F(CliTest, RefusesARunThatCannotFitUnlessForced)
{
    const std::string a = list("a", {"alpha", "beta"});
    std::uint64_t free = 10;
    environment.freeBytes = [&](int) { return std::optional<std::uint64_t>(free); };
    // "alpha alpha\r\n" ... : 4 lines, 13 + 12 + 12 + 11 = 48 bytes.
    const Outcome refused = run({"-o", "out.txt", a, a});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "quorlen-cli: not enough space for out.txt: the output needs 48 bytes, its file system has 10 "
                           "free; write a smaller selection with --limit or --part, or use --force to write anyway\n");
    EXPECT_FALSE(fs::exists(dir_ / "out.txt"));

    EXPECT_EQ(run({"-o", "out.txt", "--force", a, a}).code, 0);
    EXPECT_EQ(fs::file_size(dir_ / "out.txt"), 48u);
    EXPECT_EQ(run({"-o", "out.txt", "--limit=1", a, a}).code, 0) << "13 bytes fit in what the old file frees";
    EXPECT_EQ(readFile(dir_ / "out.txt"), "alpha alpha\r\n");

    const std::string before = readFile(dir_ / "out.txt");
    free = 0;
    const Outcome appending = run({"-o", "out.txt", "--append", a, a});
    EXPECT_EQ(appending.code, 1);
    EXPECT_EQ(readFile(dir_ / "out.txt"), before) << "a refused run changes nothing";
    free = 47;
    EXPECT_EQ(run({"-o", "out.txt", a, a, "--size"}).out, "48\n") << "--size needs no space";
}

// The space is measured where the bytes go: at the end of the output's
// links, not beside the link.
TEST_F(CliTest, FreeSpaceOfTheFileSystemALinkLeadsTo)
{
    Lines hundred;
    for (int i = 0; i < 100; ++i)
        hundred.push_back("keyword" + std::to_string(i));
    const std::string a = list("a", hundred); // a a: 10,000 lines, about 170 KB
    fs::create_directories(dir_ / "small");
    fs::create_directories(dir_ / "roomy");
    // The probe calls every place in small/ full.
    const std::string small = fs::canonical(dir_ / "small").string();
    std::vector<std::string> measured;
    environment.freeBytes = [&](int fd) -> std::optional<std::uint64_t> {
        measured.push_back(fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string());
        return measured.back() == small || measured.back().starts_with(small + "/") ? 0 : 1u << 30;
    };
    const std::string old = "keep this\n";
    struct Case {
        const char* name;
        std::string link;   // the output path given
        std::string target; // what it links to
        std::string lands;  // where the bytes go
        bool refused;
    };
    const std::vector<Case> cases{
        {"IntoSmallExisting", "roomy/out.txt", "../small/old.txt", "small/old.txt", true},
        {"IntoSmallMissing", "roomy/out.txt", "../small/new.txt", "small/new.txt", true},
        {"FromSmallToRoomyExisting", "small/out.txt", "../roomy/old.txt", "roomy/old.txt", false},
        {"FromSmallToRoomyMissing", "small/out.txt", "../roomy/new.txt", "roomy/new.txt", false},
        {"ChainIntoSmall", "roomy/out.txt", "hop.txt", "small/new.txt", true}, // roomy/hop.txt leads on to small/
        {"AbsoluteIntoSmall", "roomy/out.txt", (dir_ / "small/old.txt").string(), "small/old.txt", true},
        {"AbsoluteFromSmall", "small/out.txt", (dir_ / "roomy/new.txt").string(), "roomy/new.txt", false},
    };
    for (const Case& c : cases) {
        for (const char* folder : {"small", "roomy"}) {
            fs::remove_all(dir_ / folder);
            fs::create_directories(dir_ / folder);
            writeFile(dir_ / folder / "old.txt", old);
        }
        fs::create_symlink(dir_ / "small/new.txt", dir_ / "roomy/hop.txt");
        fs::create_symlink(c.target, dir_ / c.link);
        const fs::path lands = dir_ / c.lands;
        const std::string before = fs::exists(lands) ? readFile(lands) : "(none)";
        for (const std::vector<std::string>& args : {std::vector<std::string>{"-o", c.link, "--append", a, a},
                                                     std::vector<std::string>{"-o", c.link, a, a}}) {
            // The file itself when it exists, else the folder that will hold it.
            const std::string place = fs::canonical(fs::exists(lands) ? lands : lands.parent_path()).string();
            measured.clear();
            const Outcome o = run(args);
            EXPECT_EQ(measured, std::vector<std::string>{place}) << c.name;
            if (c.refused) {
                EXPECT_EQ(o.code, 1) << c.name;
                EXPECT_TRUE(o.err.starts_with("quorlen-cli: not enough space for " + c.link + ": ")) << o.err;
                EXPECT_EQ(fs::exists(lands) ? readFile(lands) : "(none)", before)
                    << c.name << ": a refused run changes nothing";
            } else {
                EXPECT_EQ(o.code, 0) << c.name << ": " << o.err;
                EXPECT_EQ(fs::file_size(lands), fs::file_size(dir_ / c.link)) << c.name;
            }
        }
        EXPECT_TRUE(fs::is_symlink(dir_ / c.link)) << c.name;
    }
}

TEST_F(CliTest, ProgressOnlyOnATerminalOrWhenAskedFor)
{
    const std::string a = list("a", {"a", "b", "c"});
    environment.errIsTerminal = false;
    EXPECT_EQ(run({"-o", "o.txt", a, a}).err, "");
    EXPECT_NE(run({"-o", "o.txt", "--progress", a, a}).err.find("100.0%  9 of 9 lines"), std::string::npos);
    environment.errIsTerminal = true;
    const std::string shown = run({"-o", "o.txt", a, a}).err;
    EXPECT_TRUE(shown.starts_with("\r")) << shown;
    EXPECT_TRUE(shown.ends_with("left\x1b[K\n")) << shown;
    EXPECT_NE(shown.find("100.0%  9 of 9 lines"), std::string::npos) << shown;
    EXPECT_EQ(run({"-o", "o.txt", "--no-progress", a, a}).err, "");
    environment.outIsTerminal = true;
    EXPECT_EQ(run({a, a}).err, "") << "lines on the terminal are progress enough";
}

TEST_F(CliTest, AStopBeforeTheFirstBlockTellsHowToFinish)
{
    const std::string a = list("a", {"a", "b", "c"});
    std::atomic<int> stop{0};
    environment.stop = &stop;
    // A run reads the clock first once its output is open.
    environment.now = [&] {
        stop = SIGTERM;
        return std::chrono::steady_clock::now();
    };
    const Outcome o = run({"-o", "o.txt", "--skip=2", a, a});
    EXPECT_EQ(o.code, 128 + SIGTERM);
    EXPECT_EQ(o.err, "quorlen-cli: stopped after 0 of 7 lines; to finish: add --skip=2 --append\n");
    stop = 0;
    EXPECT_EQ(run({"--limit=4", a, a}).err, "quorlen-cli: stopped after 0 of 4 lines; to finish: add --skip=0 --limit=4 and "
                                            "append to the same output\n");
    stop = 0;
    EXPECT_EQ(run({"--limit=99", "--skip=1", a, a}).err, "quorlen-cli: stopped after 0 of 8 lines; to finish: add --skip=1 "
                                                       "--limit=8 and append to the same output\n");
}

// A stop signal before the output is open ends the run at once, quietly:
// nothing was written, so there is nothing to resume.
TEST_F(CliTest, AStopBeforeTheOutputOpensWritesNothing)
{
    const std::string a = list("a", {"a", "b", "c"});
    writeFile(dir_ / "old.txt", "old\r\n");
    std::atomic<int> stop{SIGINT};
    environment.stop = &stop;
    const std::vector<std::vector<std::string>> cases{
        {"-o", "new.txt", a}, {"-o", "old.txt", a, a}, {"-o", "old.txt", "--append", a}, {a, a}, {"-", a}, {"--count", a},
        {"--check", "--orders=all", a, a},
    };
    for (const auto& args : cases) {
        const Outcome o = run(args, "x\n");
        EXPECT_EQ(o.code, 128 + SIGINT) << testing::PrintToString(args);
        EXPECT_EQ(o.err, "") << testing::PrintToString(args);
        EXPECT_EQ(o.out, "") << testing::PrintToString(args);
    }
    EXPECT_FALSE(fs::exists(dir_ / "new.txt"));
    EXPECT_EQ(readFile(dir_ / "old.txt"), "old\r\n");
}

// Known answers for the match types and the two ad platform files.
TEST_F(CliTest, MatchTypesAndPlatformFiles)
{
    const std::string brands = list("brands", {"acme", "big, \"best\""});
    const std::string items = list("items", {"", "shoes"});
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::string expected;
    };
    const std::vector<Case> cases{
        {"PhraseThenExact", {"--match=phrase,exact", "--line-end=lf"},
         "\"acme\"\n[acme]\n\"acme shoes\"\n[acme shoes]\n\"big, \"best\"\"\n[big, \"best\"]\n"
         "\"big, \"best\" shoes\"\n[big, \"best\" shoes]\n"},
        {"NegativeBroad", {"--negative", "--separator=+"},
         "-acme\r\n-acme+shoes\r\n-big, \"best\"\r\n-big, \"best\"+shoes\r\n"},
        {"GoogleGroupsFromTheFirstList", {"--format=google-ads", "--campaign=Spring, 2024", "--ad-group-column=1"},
         "Campaign,Ad group,Keyword,Criterion Type\r\n"
         "\"Spring, 2024\",acme,\"acme\",Broad\r\n"
         "\"Spring, 2024\",acme,\"acme shoes\",Broad\r\n"
         "\"Spring, 2024\",\"big, \"\"best\"\"\",\"big, \"\"best\"\"\",Broad\r\n"
         "\"Spring, 2024\",\"big, \"\"best\"\"\",\"big, \"\"best\"\" shoes\",Broad\r\n"},
        {"GoogleCampaignNegatives", {"--format=google-ads", "--campaign=C", "--negative", "--match=exact", "--no-header", "--line-end=lf"},
         "C,,\"acme\",Campaign Negative Exact\nC,,\"acme shoes\",Campaign Negative Exact\n"
         "C,,\"big, \"\"best\"\"\",Campaign Negative Exact\nC,,\"big, \"\"best\"\" shoes\",Campaign Negative Exact\n"},
        {"MicrosoftAdGroupNegatives", {"--format=microsoft-ads", "--campaign=C", "--ad-group=G", "--negative", "--match=phrase", "--line-end=lf"},
         "Type,Status,Id,Parent Id,Campaign,Ad Group,Client Id,Modified Time,Keyword,Match Type,Bid,Name\n"
         "Format Version,,,,,,,,,,,6.0\n"
         "Ad Group,Active,,,C,G,,,,,,\n"
         "Ad Group Negative Keyword,Active,,,C,G,,,\"acme\",Phrase,,\n"
         "Ad Group Negative Keyword,Active,,,C,G,,,\"acme shoes\",Phrase,,\n"
         "Ad Group Negative Keyword,Active,,,C,G,,,\"big, \"\"best\"\"\",Phrase,,\n"
         "Ad Group Negative Keyword,Active,,,C,G,,,\"big, \"\"best\"\" shoes\",Phrase,,\n"},
    };
    for (const Case& c : cases) {
        for (const char* jobs : {"--jobs=1", "--jobs=3"}) {
            std::vector<std::string> args = c.options;
            args.push_back(jobs);
            args.push_back(brands);
            args.push_back(items);
            const Outcome o = run(args);
            EXPECT_EQ(o.code, 0) << c.name << o.err;
            EXPECT_EQ(o.out, c.expected) << c.name;
        }
    }
}

// Sizes, parts, skips and limits count rows, the header belongs to the
// first one, and the pieces of a split run put together are the whole file.
TEST_F(CliTest, RowsSplitLikeLines)
{
    const std::vector<std::string> files{list("1", {"a,b", "c", "d"}), list("2", {"", "x", "y\"z"}), list("3", {"1", "22"})};
    const std::vector<std::string> format{"--format=google-ads", "--campaign=C", "--ad-group-column=1",
                                          "--match=broad,phrase,exact"};
    const auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = format;
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), files.begin(), files.end());
        return run(args);
    };
    const std::string whole = with({}).out;
    const std::string header = "Campaign,Ad group,Keyword,Criterion Type\r\n";
    ASSERT_TRUE(whole.starts_with(header));
    EXPECT_EQ(with({"--count"}).out, "54\n");
    EXPECT_EQ(with({"--size"}).out, std::to_string(whole.size()) + "\n");
    for (const std::string parts : {"2", "5", "54", "60"}) {
        std::string joined;
        for (std::size_t k = 1; k <= std::stoul(parts); ++k) {
            const std::string part = "--part=" + std::to_string(k) + "/" + parts;
            const std::string out = with({part, "--jobs=2"}).out;
            EXPECT_EQ(with({part, "--size"}).out, std::to_string(out.size()) + "\n") << part;
            // Only the part that holds the first row (an empty part may come first).
            EXPECT_EQ(out.find(header), joined.empty() && !out.empty() ? 0 : std::string::npos) << part;
            joined += out;
        }
        EXPECT_EQ(joined, whole) << parts;
    }
    // A resume: the first rows, then the rest with --skip and --append.
    ASSERT_EQ(with({"--limit=7", "-o", "out.csv"}).code, 0);
    ASSERT_EQ(with({"--skip=7", "--append", "-o", "out.csv"}).code, 0);
    EXPECT_EQ(readFile(dir_ / "out.csv"), whole);
    EXPECT_EQ(with({"--skip=0", "--limit=0", "--size"}).out, "0\n");
    EXPECT_EQ(with({"--limit=1", "--size"}).out, std::to_string(whole.find("\r\n", header.size()) + 2) + "\n");
    EXPECT_EQ(with({"--no-header"}).out, whole.substr(header.size()));
}

TEST_F(CliTest, RowOptionUsageErrorsExitTwo)
{
    const std::string a = list("a", {"a"});
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--format=csv", a}, "invalid value for --format: 'csv' (lines, google-ads or microsoft-ads)"},
        {{"--match=broad,wide", a}, "invalid value for --match: 'broad,wide' (a comma list of broad, phrase and exact)"},
        {{"--match=", a}, "invalid value for --match: '' (a comma list of broad, phrase and exact)"},
        {{"--match=exact,exact", a}, "invalid value for --match: 'exact,exact' (exact is listed twice)"},
        {{"--match=exact", "--prefix=<", a}, "--prefix and --suffix go only with plain lines, not with --match, --negative or --format"},
        {{"--negative", "--suffix=>", a}, "--prefix and --suffix go only with plain lines, not with --match, --negative or --format"},
        {{"--format=google-ads", "--campaign=C", "--ad-group=G", "--prefix=x", a},
         "--prefix and --suffix go only with plain lines, not with --match, --negative or --format"},
        {{"--campaign=C", a}, "--campaign, --ad-group and --ad-group-column go with --format=google-ads or microsoft-ads"},
        {{"--format=google-ads", "--ad-group=G", a}, "--format=google-ads needs --campaign=NAME"},
        {{"--format=microsoft-ads", "--campaign=", "--ad-group=G", a}, "--format=microsoft-ads needs --campaign=NAME"},
        {{"--format=google-ads", "--campaign=C", a},
         "--format=google-ads needs --ad-group=NAME or --ad-group-column=N for positive keywords"},
        {{"--format=google-ads", "--campaign=C", "--ad-group=G", "--ad-group-column=1", a},
         "--ad-group and --ad-group-column exclude each other"},
        {{"--format=google-ads", "--campaign=C", "--ad-group-column=2", a},
         "invalid value for --ad-group-column: '2' (1 to 1, the LISTs given)"},
        {{"--format=google-ads", "--campaign=C", "--ad-group-column=0", a},
         "invalid value for --ad-group-column: '0' (a LIST's number, from 1)"},
        {{"--format=microsoft-ads", "--campaign=C", "--negative", a},
         "Microsoft Advertising takes negative keywords in phrase or exact match only: "
         "add --match=phrase, --match=exact or --match=phrase,exact"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 2) << testing::PrintToString(args);
        EXPECT_EQ(o.err, "quorlen-cli: " + message + "\nTry 'quorlen-cli --help' for more information.\n");
    }
}

TEST_F(CliTest, ListsThatCannotMakeRowsExitOne)
{
    writeFile(dir_ / "empty.txt", "");
    const std::string a = list("a", {"a", ""});
    const std::string b = list("b", {"", "b"});
    const std::vector<std::string> google{"--format=google-ads", "--campaign=C"};
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--ad-group-column=2", b, a}, "a line 2 is empty: it cannot name an ad group"},
        {{"--ad-group-column=1", "empty.txt", b}, "empty.txt holds no line, so it cannot name the ad groups"},
        {{"--ad-group=G", a, b}, "every keyword list has an empty line, so some keywords would be empty"},
    };
    for (const auto& [extra, message] : cases) {
        std::vector<std::string> args = google;
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.begin(), "-o");
        args.insert(args.begin() + 1, "out.csv");
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 1) << testing::PrintToString(args);
        EXPECT_TRUE(o.err.ends_with("quorlen-cli: " + message + "\n")) << o.err;
        EXPECT_FALSE(fs::exists(dir_ / "out.csv")) << "nothing is written";
    }
}

// The list that names the ad groups is counted among all LISTs given, an
// empty one before it included.
TEST_F(CliTest, AdGroupColumnCountsEveryListGiven)
{
    writeFile(dir_ / "empty.txt", "");
    const Outcome o = run({"--format=google-ads", "--campaign=C", "--ad-group-column=3", "--no-header", "--line-end=lf",
                           list("kw", {"k"}), "empty.txt", list("groups", {"g1", "g2"})});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.out, "C,g1,\"k g1\",Broad\nC,g2,\"k g2\",Broad\n");
}


// ---- Every order of the lists ----

class OrdersTest : public CliTest {
protected:
    // The lists' names and lines; the middle one names ad groups.
    void SetUp() override
    {
        CliTest::SetUp();
        files_ = {list("1", {"red", "", "blue"}), list("2", {"g1", "g,2"}), list("3", {"", "car", "bike"})};
    }

    // Runs the options over the lists in this order (positions among files_).
    Outcome runInOrder(std::vector<std::string> options, const std::vector<std::size_t>& order)
    {
        for (std::size_t given : order)
            options.push_back(files_[given]);
        return run(options);
    }

    // What --orders=all must write: a run of each order of the lists, in
    // lexicographic order of their positions, the header of the first only,
    // the ad group column following its list.
    std::string everyOrder(const std::vector<std::string>& options, std::optional<std::size_t> groupList = {})
    {
        std::vector<std::size_t> order{0, 1, 2};
        std::string out;
        do {
            std::vector<std::string> args = options;
            if (!out.empty())
                args.push_back("--no-header");
            if (groupList)
                args.push_back("--ad-group-column="
                               + std::to_string(std::find(order.begin(), order.end(), *groupList - 1) - order.begin() + 1));
            const Outcome o = runInOrder(args, order);
            EXPECT_EQ(o.code, 0) << o.err;
            out += o.out;
        } while (std::next_permutation(order.begin(), order.end()));
        return out;
    }

    Outcome runAll(std::vector<std::string> options)
    {
        options.insert(options.begin(), "--orders=all");
        return runInOrder(options, {0, 1, 2});
    }

    std::vector<std::string> files_;
};

TEST_F(OrdersTest, EveryOrderIsARunOfTheListsInThatOrder)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::optional<std::size_t> groupList;
    };
    const std::vector<Case> cases{
        {"Lines", {}, {}},
        {"MatchTypesAndSeparator", {"--match=phrase,exact", "--separator=+", "--line-end=lf"}, {}},
        {"GoogleGroupsFromTheSecondList", {"--format=google-ads", "--campaign=C", "--match=broad,exact"}, 2},
        {"MicrosoftNegatives", {"--format=microsoft-ads", "--campaign=C", "--ad-group=G", "--negative", "--match=exact"}, {}},
        {"GoogleNoHeader", {"--format=google-ads", "--campaign=C", "--ad-group=G", "--no-header"}, {}},
    };
    for (const Case& c : cases) {
        const std::string expected = everyOrder(c.options, c.groupList);
        for (const char* jobs : {"-j1", "-j3"}) {
            std::vector<std::string> args = c.options;
            args.push_back(jobs);
            if (c.groupList)
                args.push_back("--ad-group-column=" + std::to_string(*c.groupList));
            const Outcome o = runAll(args);
            EXPECT_EQ(o.code, 0) << c.name << o.err;
            EXPECT_EQ(o.out, expected) << c.name << " " << jobs;
        }
        std::vector<std::string> given = c.options;
        if (c.groupList)
            given.push_back("--ad-group-column=" + std::to_string(*c.groupList));
        given.push_back("--orders=given");
        EXPECT_EQ(runInOrder(given, {0, 1, 2}).out, runInOrder(std::vector<std::string>(given.begin(), given.end() - 1), {0, 1, 2}).out)
            << c.name << ": given is the default";
    }
}

// Selections count the rows of all orders: parts, skips and limits across
// the orders' boundaries are slices of the whole, and a stopped run resumes.
TEST_F(OrdersTest, SelectionsAreSlicesOfEveryOrder)
{
    const std::vector<std::string> google{"--format=google-ads", "--campaign=C", "--ad-group-column=2", "--match=broad,exact"};
    const auto with = [&](std::vector<std::string> extra) {
        extra.insert(extra.begin(), google.begin(), google.end());
        return runAll(extra);
    };
    const std::string whole = with({}).out;
    const std::string header = "Campaign,Ad group,Keyword,Criterion Type\r\n";
    ASSERT_TRUE(whole.starts_with(header));
    // 3 x 2 x 3 combinations in two types: 36 rows per order, 6 orders.
    EXPECT_EQ(with({"--count"}).out, "216\n");
    EXPECT_EQ(with({"--size"}).out, std::to_string(whole.size()) + "\n");
    std::vector<std::size_t> starts; // of each row in whole
    for (std::size_t at = 0; at < whole.size(); at = whole.find("\r\n", at) + 2)
        starts.push_back(at);
    starts.front() = 0;
    starts.push_back(whole.size());
    ASSERT_EQ(starts.size(), 217u + 1u) << "the header shares row 0";
    // Row r starts at rowStart(r): the header and row 0 are one piece.
    const auto rowStart = [&](std::size_t r) { return r == 0 ? std::size_t{0} : starts[r + 1]; };
    const auto rows = [&](std::size_t from, std::size_t to) { return whole.substr(rowStart(from), rowStart(to) - rowStart(from)); };
    struct Slice {
        std::vector<std::string> options;
        std::size_t from, to;
    };
    for (const Slice& s : {Slice{{"--skip=35", "--limit=2"}, 35, 37}, Slice{{"--skip=71", "--limit=38"}, 71, 109},
                           Slice{{"--skip=215"}, 215, 216}, Slice{{"--limit=1"}, 0, 1},
                           Slice{{"--part=2/6"}, 36, 72}, Slice{{"--part=3/7", "--skip=1"}, 62, 92}}) {
        for (const char* jobs : {"-j1", "-j2"}) {
            std::vector<std::string> args = s.options;
            args.push_back(jobs);
            EXPECT_EQ(with(args).out, rows(s.from, s.to)) << testing::PrintToString(args);
            args.push_back("--size");
            EXPECT_EQ(with(args).out, std::to_string(rows(s.from, s.to).size()) + "\n");
        }
    }
    for (const std::string parts : {"5", "6", "216", "300"}) {
        std::string joined;
        for (std::size_t k = 1; k <= std::stoul(parts); ++k)
            joined += with({"--part=" + std::to_string(k) + "/" + parts, "-j2"}).out;
        EXPECT_EQ(joined, whole) << parts;
    }
    ASSERT_EQ(with({"--limit=50", "-o", "out.csv"}).code, 0);
    ASSERT_EQ(with({"--skip=50", "--append", "-o", "out.csv"}).code, 0);
    EXPECT_EQ(readFile(dir_ / "out.csv"), whole);
}

// Five lists of 10,000: 120 orders of 10^20 lines, counted and reached exactly.
TEST_F(CliTest, EveryOrderOfHugeListsIsExact)
{
    std::vector<std::string> files;
    for (int j = 1; j <= 5; ++j) {
        Lines lines;
        for (int i = 0; i < 10000; ++i)
            lines.push_back(std::to_string(j) + "." + std::to_string(i));
        files.push_back(list("list" + std::to_string(j), lines));
    }
    const auto with = [&](std::vector<std::string> options, const std::vector<std::size_t>& order) {
        for (std::size_t given : order)
            options.push_back(files[given]);
        return run(options);
    };
    const std::vector<std::size_t> given{0, 1, 2, 3, 4};
    EXPECT_EQ(with({"--orders=all", "--count"}, given).out, "12000000000000000000000\n");
    const std::string orderSize = with({"--size"}, given).out;
    const quorlen::WideCount size = *quorlen::WideCount::parse(orderSize.substr(0, orderSize.size() - 1));
    EXPECT_EQ(with({"--orders=all", "--size"}, given).out, (quorlen::WideCount(120) * size).toString() + "\n");
    // Order 1 (lists 1 2 3 5 4) from its sixth line, and the last two lines
    // of order 118 (5 4 3 1 2) with the first of order 119 (5 4 3 2 1).
    EXPECT_EQ(with({"--orders=all", "--skip=100000000000000000005", "--limit=2"}, given).out,
              with({"--skip=5", "--limit=2"}, {0, 1, 2, 4, 3}).out);
    EXPECT_EQ(with({"--orders=all", "--skip=11899999999999999999998", "--limit=3"}, given).out,
              with({"--skip=99999999999999999998"}, {4, 3, 2, 0, 1}).out + with({"--limit=1"}, {4, 3, 2, 1, 0}).out);
}

TEST_F(CliTest, OrdersAndCheckUsageErrors)
{
    const std::string a = list("a", {"a"});
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--orders=some", a}, "invalid value for --orders: 'some' (given or all)"},
        {{"--orders=", a}, "invalid value for --orders: '' (given or all)"},
        {{"--check", "--count", a}, "--check excludes --count and --size"},
        {{"--size", "--check", a}, "--check excludes --count and --size"},
    };
    for (const auto& [args, message] : cases) {
        const Outcome o = run(args);
        EXPECT_EQ(o.code, 2) << testing::PrintToString(args);
        EXPECT_EQ(o.err, "quorlen-cli: " + message + "\nTry 'quorlen-cli --help' for more information.\n");
    }
}

// ---- The platform limits of a selection ----

// How many of the rows break each limit, counted plainly from the rows a run
// writes as lines: the keyword without its notation, characters as bytes
// (the lists are ASCII), words as runs of anything but space and tab.
std::string countedReport(const std::string& written, bool negative)
{
    std::size_t rows = 0, chars80 = 0, words10 = 0, either = 0, chars100 = 0;
    for (std::size_t at = 0; at < written.size();) {
        const std::size_t end = written.find('\n', at);
        std::string keyword = written.substr(at, end - at);
        at = end + 1;
        if (negative)
            keyword.erase(0, 1);
        if (keyword.starts_with('"') || keyword.starts_with('['))
            keyword = keyword.substr(1, keyword.size() - 2);
        int words = 0;
        bool inWord = false;
        for (char c : keyword) {
            const bool blank = c == ' ' || c == '\t';
            words += !blank && !inWord ? 1 : 0;
            inWord = !blank;
        }
        ++rows;
        chars80 += keyword.size() > 80 ? 1u : 0u;
        words10 += words > 10 ? 1u : 0u;
        either += keyword.size() > 80 || words > 10 ? 1u : 0u;
        chars100 += keyword.size() > 100 ? 1u : 0u;
    }
    return "rows: " + std::to_string(rows) + "\nGoogle Ads, over 80 characters: " + std::to_string(chars80)
           + "\nGoogle Ads, over 10 words: " + std::to_string(words10) + "\nGoogle Ads, breaking either: "
           + std::to_string(either) + "\nMicrosoft Advertising, over 100 characters: " + std::to_string(chars100) + "\n";
}

TEST_F(CliTest, CheckCountsTheKeywordsOfTheSelection)
{
    const std::vector<std::string> files{
        list("1", {std::string(45, 'a'), "", "one two three four"}),
        list("2", {"b", std::string(40, 'b') + " " + std::string(14, 'c'), "five six seven eight", "\t"}),
        list("3", {std::string(20, 'd'), "x y z", "", "1 2 3 4 5 6 7 8 9 10 11"})};
    const std::vector<std::vector<std::string>> formats{
        {},
        {"--match=broad,phrase,exact", "--separator="},
        {"--negative", "--match=exact,broad", "--orders=all"},
        {"--orders=all", "--separator=--"},
    };
    const std::vector<std::vector<std::string>> selections{
        {}, {"--skip=1"}, {"--skip=2", "--limit=100"}, {"--part=2/3"}, {"--part=5/7", "--skip=1", "--limit=31"},
        {"--skip=9999"}, {"--limit=0"},
    };
    for (const auto& format : formats)
        for (const auto& selection : selections) {
            std::vector<std::string> args = format;
            args.insert(args.end(), selection.begin(), selection.end());
            args.insert(args.end(), files.begin(), files.end());
            std::vector<std::string> lines = args;
            lines.push_back("--line-end=lf");
            const Outcome written = run(lines);
            ASSERT_EQ(written.code, 0) << written.err;
            args.push_back("--check");
            const Outcome checked = run(args);
            EXPECT_EQ(checked.code, 0) << checked.err;
            const bool negative = std::find(format.begin(), format.end(), "--negative") != format.end();
            EXPECT_EQ(checked.out, countedReport(written.out, negative)) << testing::PrintToString(args);
            EXPECT_EQ(checked.err, "");
        }
    // A file's rows are the same keywords: the same figures, the header no row.
    const std::vector<std::string> google{"--format=google-ads", "--campaign=C", "--ad-group=G", "--match=broad,exact",
                                          "--orders=all", "--part=4/9", "--check"};
    std::vector<std::string> args = google;
    args.insert(args.end(), files.begin(), files.end());
    std::vector<std::string> lines{"--match=broad,exact", "--orders=all", "--part=4/9", "--line-end=lf"};
    lines.insert(lines.end(), files.begin(), files.end());
    EXPECT_EQ(run(args).out, countedReport(run(lines).out, false));
    EXPECT_FALSE(fs::exists(dir_ / "out.csv"));
    args.insert(args.begin(), {"-o", "out.csv"});
    EXPECT_EQ(run(args).code, 0);
    EXPECT_FALSE(fs::exists(dir_ / "out.csv")) << "--check writes nothing";
}

// Five lists of 10,000 in every order, two rows per keyword: 2.4 * 10^22
// rows, and a 90-character line in list 2 that makes 10^16 keywords of each
// order's 10^20 too long for Google Ads.
TEST_F(CliTest, CheckIsExactAtAnySize)
{
    std::vector<std::string> files;
    for (int j = 1; j <= 5; ++j) {
        Lines lines;
        for (int i = 0; i < 10000; ++i)
            lines.push_back(j == 2 && i == 0 ? std::string(90, 'w') : "z");
        files.push_back(list("list" + std::to_string(j), lines));
    }
    const auto check = [&](std::vector<std::string> options) {
        options.push_back("--check");
        options.insert(options.end(), files.begin(), files.end());
        const Outcome o = run(options);
        EXPECT_EQ(o.code, 0) << o.err;
        return o.out;
    };
    EXPECT_EQ(check({"--orders=all", "--match=broad,exact"}),
              "rows: 24000000000000000000000\nGoogle Ads, over 80 characters: 2400000000000000000\n"
              "Google Ads, over 10 words: 0\nGoogle Ads, breaking either: 2400000000000000000\n"
              "Microsoft Advertising, over 100 characters: 0\n");
    // Part 2 of 120 is order 1, whole.
    EXPECT_EQ(check({"--orders=all", "--match=broad,exact", "--part=2/120"}),
              "rows: 200000000000000000000\nGoogle Ads, over 80 characters: 20000000000000000\n"
              "Google Ads, over 10 words: 0\nGoogle Ads, breaking either: 20000000000000000\n"
              "Microsoft Advertising, over 100 characters: 0\n");
    // In the given order the long line stands in combinations [0, 10^12)
    // of the first 10^16: from the second row of combination 0 to the first
    // of combination 10^12, every row but the last.
    EXPECT_EQ(check({"--match=broad,exact", "--skip=1", "--limit=2000000000000"}),
              "rows: 2000000000000\nGoogle Ads, over 80 characters: 1999999999999\n"
              "Google Ads, over 10 words: 0\nGoogle Ads, breaking either: 1999999999999\n"
              "Microsoft Advertising, over 100 characters: 0\n");
}

} // namespace
} // namespace quorlen::cli
