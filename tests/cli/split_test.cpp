// The output in numbered files (--split): each file a whole file of its
// own, resumed exactly across files, the space of all of them checked.

#include "split_files.h"
#include "tests/cli/cli_fixture.h"
#include "tests/engine/support/csv_reader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <sstream>
#include <sys/resource.h>
#include <optional>
#include <string>
#include <vector>

namespace quorlen::cli {
namespace {

using testing_support::CsvRecords;
using testing_support::readCsv;

class SplitTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // A long second brand makes the second file the largest.
        lists_ = {list("brands", {"acme", "big best " + std::string(150, 'b'), "zeta"}),
                  list("items", {"", "shoes", "socks"})};
    }

    // The items' empty line (a brand alone) is meant: its note is not
    // what these tests read.
    Outcome with(std::vector<std::string> options)
    {
        options.push_back("-q");
        options.insert(options.end(), lists_.begin(), lists_.end());
        return run(options);
    }

    // The files out-0001.csv, out-0002.csv, ... that exist, in order.
    std::vector<std::string> splitFiles(const std::string& suffix = ".csv")
    {
        std::vector<std::string> files;
        for (int i = 1; fs::exists(dir_ / name(i, suffix)); ++i)
            files.push_back(readFile(dir_ / name(i, suffix)));
        return files;
    }

    static std::string name(int i, const std::string& suffix = ".csv")
    {
        std::string n = std::to_string(i);
        return "out-" + std::string(4 - n.size(), '0') + n + suffix;
    }

    void removeSplitFiles()
    {
        for (int i = 1; fs::remove(dir_ / name(i)); ++i)
            continue;
    }

    std::vector<std::string> lists_;
};

// Every file reads back on its own as the whole file's header rows and at
// most N of its rows, the first with the records that create the ad groups
// and no other with them, the files in order hold every row once, and
// --size is the bytes of them all.
TEST_F(SplitTest, EachFileIsAWholeFileOfAtMostNRows)
{
    struct Case {
        const char* name;
        std::vector<std::string> options;
        std::size_t headRecords;      // CSV records of the head; 0 for lines
        std::size_t laterHeadRecords; // of them, those in every file after the first
    };
    const std::vector<Case> cases{
        {"Google", {"--format=google-ads", "--campaign=C", "--ad-group-column=1", "--match=broad,exact"}, 1, 1},
        {"MicrosoftWithAdGroups",
         {"--format=microsoft-ads", "--campaign=C", "--ad-group-column=1", "--bid=0.5", "--final-url=https://a.example/"},
         2 + 3, 2},
        {"MicrosoftEveryOrder", {"--format=microsoft-ads", "--campaign=C", "--ad-group=G", "--orders=all", "--line-end=lf"}, 3, 2},
        {"MicrosoftWithoutAdGroupRecords",
         {"--format=microsoft-ads", "--campaign=C", "--ad-group=G", "--no-ad-group-records", "--line-end=lf"}, 2, 2},
        {"LinesInMatchTypes", {"--match=broad,exact", "--line-end=lf"}, 0, 0},
        {"BareLines", {}, 0, 0},
    };
    for (const Case& c : cases) {
        const std::string whole = with(c.options).out;
        const CsvRecords wholeRecords = readCsv(whole);
        const std::size_t rows = wholeRecords.size() - c.headRecords;
        for (const std::size_t perFile : {std::size_t{1}, std::size_t{5}, rows - 1, rows, rows + 1}) {
            const std::string label = std::string(c.name) + " per file " + std::to_string(perFile);
            removeSplitFiles();
            std::vector<std::string> args = c.options;
            args.insert(args.end(), {"--split=" + std::to_string(perFile), "-o", "out.csv", "-j2"});
            const Outcome o = with(args);
            ASSERT_EQ(o.code, 0) << label << o.err;
            const std::vector<std::string> files = splitFiles();
            ASSERT_EQ(files.size(), (rows + perFile - 1) / perFile) << label;
            EXPECT_FALSE(fs::exists(dir_ / "out.csv")) << label;
            CsvRecords joined(wholeRecords.begin(), wholeRecords.begin() + static_cast<long>(c.headRecords));
            std::size_t bytes = 0;
            for (std::size_t i = 0; i < files.size(); ++i) {
                const std::size_t head = i == 0 ? c.headRecords : c.laterHeadRecords;
                const CsvRecords records = readCsv(files[i]);
                ASSERT_GT(records.size(), head) << label;
                EXPECT_LE(records.size() - head, perFile) << label;
                EXPECT_TRUE(std::equal(records.begin(), records.begin() + static_cast<long>(head), wholeRecords.begin()))
                    << label << ": file " << i + 1 << " has the head's first " << head << " records";
                for (auto record = records.begin() + static_cast<long>(head); record != records.end(); ++record) {
                    if (c.headRecords != c.laterHeadRecords) {
                        EXPECT_NE(record->front(), "Ad Group") << label << ": file " << i + 1 << " holds keywords only";
                    }
                }
                joined.insert(joined.end(), records.begin() + static_cast<long>(head), records.end());
                bytes += files[i].size();
            }
            EXPECT_EQ(joined, wholeRecords) << label;
            args.push_back("--size");
            EXPECT_EQ(with(args).out, std::to_string(bytes) + "\n") << label;
            args.back() = "--count";
            EXPECT_EQ(with(args).out, std::to_string(rows) + "\n") << label;
        }
    }
}

// A run stopped or failed in any file finishes with the advice it gives:
// the same command with what it says to add goes on in the file named, and
// the files are then those of a run that never stopped.
TEST_F(SplitTest, AStoppedOrFailedRunResumesAcrossFiles)
{
    const std::vector<std::string> google{"--format=google-ads", "--campaign=C", "--ad-group=G", "--split=3", "-o", "out.csv"};
    const auto command = [&](const std::vector<std::string>& more) {
        std::vector<std::string> args = google;
        args.insert(args.end(), more.begin(), more.end());
        return with(args);
    };
    ASSERT_EQ(command({}).code, 0);
    const std::vector<std::string> whole = splitFiles(); // 9 rows, the longest in the second file
    ASSERT_EQ(whole.size(), 3u);
    // The options between "to finish: add " and ", which goes on in".
    const auto finish = [&](const std::string& err) {
        const std::string from = "to finish: add ";
        const std::size_t at = err.find(from) + from.size();
        std::istringstream advice(err.substr(at, err.find(", which", at) - at));
        std::vector<std::string> more;
        for (std::string option; advice >> option;)
            more.push_back(option);
        return command(more);
    };

    // A file that cannot be created: the files before it are whole.
    removeSplitFiles();
    fs::create_directories(dir_ / name(2));
    Outcome o = command({});
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "quorlen-cli: Cannot create file out-0002.csv: Is a directory\n"
                     "quorlen-cli: 3 of 9 lines are in out-0001.csv; to finish: add --skip=3 --append, "
                     "which goes on in out-0002.csv\n");
    fs::remove(dir_ / name(2));
    EXPECT_EQ(finish(o.err).code, 0);
    EXPECT_EQ(splitFiles(), whole);

    // A stop that comes as the first file is done (the clock is read after
    // each block while progress shows).
    removeSplitFiles();
    std::atomic<int> stop{0};
    environment.stop = &stop;
    int reads = 0;
    environment.now = [&] {
        if (++reads == 2)
            stop = SIGINT;
        return std::chrono::steady_clock::now();
    };
    o = command({"--progress"});
    EXPECT_EQ(o.code, 128 + SIGINT);
    EXPECT_TRUE(o.err.ends_with("quorlen-cli: stopped after 3 of 9 lines; to finish: add --skip=3 --append, "
                                "which goes on in out-0002.csv\n"))
        << o.err;
    EXPECT_FALSE(fs::exists(dir_ / name(2))) << "a stop between files opens no other";
    stop = 0;
    environment.stop = nullptr;
    EXPECT_EQ(finish(o.err).code, 0);
    EXPECT_EQ(splitFiles(), whole);

    // A write that fails inside the second file (a file-size limit, a full
    // disk alike) in a run that resumed inside the first, with a limit: the
    // second file keeps its head and the whole rows that fitted.
    removeSplitFiles();
    ASSERT_EQ(command({"--limit=1"}).code, 0);
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // All of the second file but its last line end; standard error's file
    // takes the messages below that size too.
    small.rlim_cur = whole[1].size() - 2;
    ::setrlimit(RLIMIT_FSIZE, &small);
    o = command({"--skip=1", "--limit=7", "--append"});
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "quorlen-cli: Cannot write file out-0002.csv: File too large\n"
                     "quorlen-cli: 4 of 7 lines are in out-0001.csv to out-0002.csv; to finish: add --skip=5 --limit=3 "
                     "--append, which goes on in out-0002.csv\n");
    EXPECT_EQ(finish(o.err).code, 0);
    EXPECT_EQ(command({"--skip=8", "--append"}).code, 0);
    EXPECT_EQ(splitFiles(), whole);
}

// The space check holds all the files' bytes, heads included, against the
// free space, plus what the files being replaced hold; a refused run
// creates none of them.
TEST_F(SplitTest, TheSpaceCheckCoversEveryFile)
{
    const std::vector<std::string> google{"--format=google-ads", "--campaign=C", "--ad-group=G", "--split=2", "-o", "out.csv"};
    std::vector<std::string> sizeArgs = google;
    sizeArgs.push_back("--size");
    const std::uint64_t need = std::stoull(with(sizeArgs).out);
    std::uint64_t free = need - 1;
    environment.freeBytes = [&](int) { return std::optional<std::uint64_t>(free); };
    Outcome o = with(google);
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.err, "quorlen-cli: not enough space for out-0001.csv to out-0005.csv: the output needs " + std::to_string(need)
                         + " bytes, its file system has " + std::to_string(free)
                         + " free; write a smaller selection with --limit or --part, or use --force to write anyway\n");
    EXPECT_TRUE(splitFiles().empty());
    free = need;
    ASSERT_EQ(with(google).code, 0);
    free = 0;
    EXPECT_EQ(with(google).code, 0) << "the files it replaces free their room";
    std::vector<std::string> appending = google;
    appending.push_back("--append");
    EXPECT_EQ(with(appending).code, 1);

    // The files of an earlier split that a run removes free their room
    // too: one file, new, where four of an earlier run of five are left.
    free = need;
    ASSERT_EQ(with(google).code, 0);
    fs::remove(dir_ / name(1));
    const std::vector<std::string> oneFile{"--format=google-ads", "--campaign=C", "--ad-group=G", "--split=9", "-o", "out.csv"};
    sizeArgs = oneFile;
    sizeArgs.push_back("--size");
    free = std::stoull(with(sizeArgs).out) - 1;
    o = with(oneFile);
    EXPECT_EQ(o.code, 0) << o.err;
    const std::vector<std::string> files = splitFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(readCsv(files[0]).size() - 1, 9u) << "every row, once";
    EXPECT_FALSE(fs::exists(dir_ / name(2)));
}

// A split run owns its set of files: run again into fewer, it removes the
// files of the earlier run past its last and names them; resumed
// (--append) it removes none. A name that only looks numbered, past a gap,
// stays.
TEST_F(SplitTest, ARunIntoFewerFilesRemovesTheEarlierRunsRest)
{
    const std::vector<std::string> google{"--format=google-ads", "--campaign=C", "--ad-group=G", "-o", "out.csv"};
    const auto command = [&](std::vector<std::string> more) {
        more.insert(more.begin(), google.begin(), google.end());
        return with(more);
    };
    ASSERT_EQ(command({"--split=2"}).code, 0); // 9 rows: 5 files
    ASSERT_EQ(splitFiles().size(), 5u);
    writeFile(dir_ / "out-0007.csv", "a file of its own");
    writeFile(dir_ / "out-00006.csv", "another");

    Outcome o = command({"--split=4", "--skip=4", "--append"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, "") << "a resumed run removes nothing";
    EXPECT_EQ(splitFiles().size(), 5u);

    o = command({"--split=4"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, "quorlen-cli: removed 2 files of an earlier split: out-0004.csv and out-0005.csv\n");
    const std::vector<std::string> files = splitFiles();
    ASSERT_EQ(files.size(), 3u);
    std::size_t rows = 0;
    for (const std::string& file : files)
        rows += readCsv(file).size() - 1;
    EXPECT_EQ(rows, 9u) << "no row twice";
    EXPECT_TRUE(fs::exists(dir_ / "out-0007.csv"));
    EXPECT_TRUE(fs::exists(dir_ / "out-00006.csv"));

    o = command({"--split=1"});
    EXPECT_EQ(o.err, "") << "more files than before: nothing to remove";
    o = command({"--split=3"});
    EXPECT_EQ(o.err, "quorlen-cli: removed 6 files of an earlier split: out-0004.csv to out-0009.csv\n");
    EXPECT_FALSE(fs::exists(dir_ / "out-0007.csv")) << "now one of the earlier run's";
    o = command({"--split=3", "--size"});
    EXPECT_EQ(o.err, "") << "only a run that writes removes";

    // A file that cannot be removed ends the run before it writes.
    ASSERT_EQ(command({"--split=1"}).code, 0);
    fs::remove(dir_ / name(5));
    fs::create_directories(dir_ / name(5)); // not a regular file: not one of the set
    o = command({"--split=3"});
    EXPECT_EQ(o.code, 0) << o.err;
    EXPECT_EQ(o.err, "quorlen-cli: removed 1 file of an earlier split: out-0004.csv\n");
    EXPECT_TRUE(fs::exists(dir_ / name(6))) << "past a gap";
}

TEST(SplitFilesTest, NamesNumberTheOutputBeforeItsSuffix)
{
    struct Case {
        std::string output;
        std::uint64_t partRows;
        std::uint64_t number;
        std::string name;
    };
    const std::vector<Case> cases{
        {"keywords.csv", 10, 1, "keywords-0001.csv"},
        {"keywords", 10, 2, "keywords-0002"},
        {"dir.d/keys", 10, 3, "dir.d/keys-0003"},
        {"out/.hidden", 10, 1, "out/.hidden-0001"},
        {"a.tar.gz", 10, 10, "a.tar-0010.gz"},
        {"k.csv", 99999, 12, "k-00012.csv"}, // 99,999 files: five digits for all
        {"k.csv", 9999, 12, "k-0012.csv"},
    };
    for (const Case& c : cases) {
        const SplitFiles files(c.output, 1, {0, c.partRows}, {0, c.partRows});
        EXPECT_EQ(files.name(c.number), c.name) << c.output;
    }
    // Numbered over the part, whatever is skipped: rows 7 to 9 of a part
    // from row 100 are in files 3 and 4 of three rows each.
    const SplitFiles part("p.txt", 3, {100, 20}, {107, 3});
    EXPECT_EQ(part.first(), 3);
    EXPECT_EQ(part.last(), 4);
    EXPECT_EQ(part.file(3).rows.first, 106);
    EXPECT_EQ(part.file(3).written.first, 1);
    EXPECT_EQ(part.file(4).written.count, 1);
}

} // namespace
} // namespace quorlen::cli
