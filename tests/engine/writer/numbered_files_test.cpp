#include "engine/writer/numbered_files.h"

#include <gtest/gtest.h>

#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

namespace quorlen {
namespace {

struct NamesCase {
    const char* what;
    std::string output;
    std::uint64_t rowsPerFile;
    WideCount rows;
    WideCount count;
    std::vector<std::string> names; // of files 1, 2 and the last
};

class NumberedFilesNames : public testing::TestWithParam<NamesCase> {};

TEST_P(NumberedFilesNames, NumberEachFileBeforeItsSuffix)
{
    const NamesCase& c = GetParam();
    const NumberedFiles files(c.output, c.rowsPerFile, c.rows);
    ASSERT_EQ(files.count(), c.count);
    ASSERT_EQ(c.names.size(), 3u);
    EXPECT_EQ(files.name(WideCount(1)), c.names[0]);
    EXPECT_EQ(files.name(WideCount(2)), c.names[1]);
    EXPECT_EQ(files.name(files.count()), c.names[2]);
    // Each name is found again among its folder's entries.
    const std::pair<WideCount, std::string> numbered[] = {{WideCount(1), c.names[0]}, {files.count(), c.names[2]}};
    for (const auto& [number, name] : numbered) {
        const std::size_t slash = name.rfind('/');
        EXPECT_EQ(files.folder(), slash == std::string::npos ? "." : name.substr(0, slash));
        EXPECT_EQ(files.numberOf(name.substr(slash + 1)), number) << name;
    }
}

TEST(NumberedFiles, OnlyItsOwnNamesAreItsFiles)
{
    const NumberedFiles files("out/k.csv", 10, WideCount(30));
    EXPECT_EQ(files.folder(), "out");
    EXPECT_EQ(NumberedFiles("/k.csv", 10, WideCount(30)).folder(), "/");
    for (const char* other : {"k.csv", "k-0004.csv", "k-0000.csv", "k-001.csv", "k-00001.csv", "k-0001.txt", "k_0001.csv",
                              "j-0001.csv", "k-+001.csv", "k-0001.csv.bak"})
        EXPECT_EQ(files.numberOf(other), std::nullopt) << other;
    // An earlier split into more files named them the same way past the last.
    EXPECT_EQ(files.anyNumberOf("k-0004.csv"), WideCount(4));
    EXPECT_EQ(files.anyNumberOf("k-9999.csv"), WideCount(9999));
    for (const char* other : {"k-0000.csv", "k-00004.csv", "k-004.csv", "k-0004.txt"})
        EXPECT_EQ(files.anyNumberOf(other), std::nullopt) << other;
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, NumberedFilesNames,
    testing::Values(
        NamesCase{"suffix", "keywords.csv", 10, WideCount(25), WideCount(3),
                  {"keywords-0001.csv", "keywords-0002.csv", "keywords-0003.csv"}},
        NamesCase{"no suffix", "/tmp/out", 10, WideCount(20), WideCount(2),
                  {"/tmp/out-0001", "/tmp/out-0002", "/tmp/out-0002"}},
        NamesCase{"dot in a folder, none in the name", "/tmp/a.b/out", 1, WideCount(2), WideCount(2),
                  {"/tmp/a.b/out-0001", "/tmp/a.b/out-0002", "/tmp/a.b/out-0002"}},
        NamesCase{"hidden file", "dir/.keywords", 5, WideCount(6), WideCount(2),
                  {"dir/.keywords-0001", "dir/.keywords-0002", "dir/.keywords-0002"}},
        NamesCase{"two dots", "k.tar.csv", 5, WideCount(5), WideCount(1),
                  {"k.tar-0001.csv", "k.tar-0002.csv", "k.tar-0001.csv"}},
        NamesCase{"more than 9,999 files take more digits in every name", "k.csv", 1, WideCount(12345),
                  WideCount(12345), {"k-00001.csv", "k-00002.csv", "k-12345.csv"}},
        NamesCase{"beyond 64 bits", "k.csv", 1, WideCount::parse("100000000000000000000").value(),
                  WideCount::parse("100000000000000000000").value(),
                  {"k-000000000000000000001.csv", "k-000000000000000000002.csv", "k-100000000000000000000.csv"}}),
    [](const testing::TestParamInfo<NamesCase>& c) {
        std::string name;
        for (const char ch : std::string(c.param.what))
            name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return name;
    });

TEST(NumberedFiles, EachFileHoldsItsStretchOfTheRows)
{
    const NumberedFiles files("k.csv", 4, WideCount(10));
    ASSERT_EQ(files.count(), WideCount(3));
    const std::pair<WideCount, WideCount> expected[] = {
        {WideCount(0), WideCount(4)}, {WideCount(4), WideCount(4)}, {WideCount(8), WideCount(2)}};
    for (std::uint64_t i = 0; i < 3; ++i) {
        const LineRange rows = files.rows(WideCount(i + 1));
        EXPECT_EQ(rows.first, expected[i].first) << "file " << i + 1;
        EXPECT_EQ(rows.count, expected[i].second) << "file " << i + 1;
    }
    EXPECT_THROW(files.rows(WideCount(4)), std::out_of_range);
    EXPECT_THROW(files.rows(WideCount(0)), std::out_of_range);

    EXPECT_EQ(NumberedFiles("k.csv", 4, WideCount(8)).count(), WideCount(2));
    EXPECT_EQ(NumberedFiles("k.csv", 4, WideCount(0)).count(), WideCount(0));
    EXPECT_THROW(NumberedFiles("k.csv", 0, WideCount(8)), std::invalid_argument);
}

} // namespace
} // namespace quorlen
