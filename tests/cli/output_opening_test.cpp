// Checks before the output opens: an output that is one of the lists, the
// free space where the bytes land, and what a refused run leaves.

#include "tests/cli/cli_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fcntl.h>
#include <optional>
#include <string>
#include <vector>

namespace quorlen::cli {
namespace {

// Writing a list's own file would replace it (or grow it with --append):
// refused however the two names reach the same file, before anything opens.
TEST_F(CliTest, RefusesAnOutputThatIsOneOfItsLists)
{
    const std::string brands = list("brands.txt", {"acme", "zeta"});
    const std::string products = list("products.txt", {"shoes"});
    fs::create_directories(dir_ / "sub");
    fs::create_symlink("../brands.txt", dir_ / "sub/link.txt");
    fs::create_hard_link(dir_ / "products.txt", dir_ / "hard.txt");
    struct Case {
        std::vector<std::string> args;
        std::string err; // after "quorlen-cli: Cannot write file "
    };
    const std::string another = "; write the output to another file\n";
    const std::vector<Case> cases{
        {{"-o", "brands.txt", brands, products}, "brands.txt: it is the keyword list brands.txt" + another},
        {{"-o", "brands.txt", "--append", products, brands}, "brands.txt: it is the keyword list brands.txt" + another},
        {{"--output=sub/link.txt", brands, products}, "sub/link.txt: it is the keyword list brands.txt" + another},
        {{"-o", "brands.txt", "sub/link.txt"}, "brands.txt: it is the keyword list sub/link.txt" + another},
        {{"-o", "./sub/../hard.txt", "--append", brands, products},
         "./sub/../hard.txt: it is the keyword list products.txt" + another},
        {{"-o", ".in", brands, "-"}, ".in: it is standard input, read as a keyword list" + another},
    };
    const std::string before = readFile(dir_ / "brands.txt") + readFile(dir_ / "products.txt");
    for (const Case& c : cases) {
        const Outcome o = run(c.args, readFile(dir_ / "brands.txt"));
        EXPECT_EQ(o.code, 1) << testing::PrintToString(c.args);
        EXPECT_EQ(o.err, "quorlen-cli: Cannot write file " + c.err) << testing::PrintToString(c.args);
        EXPECT_EQ(readFile(dir_ / "brands.txt") + readFile(dir_ / "products.txt"), before);
    }
    // Answers write no file; a new file and another file are no list.
    EXPECT_EQ(run({"--count", "-o", "brands.txt", brands, products}).out, "2\n");
    EXPECT_EQ(run({"-o", "new.txt", brands, products}).code, 0);
    EXPECT_EQ(run({"-o", "new.txt", brands, products}).code, 0);
    EXPECT_EQ(readFile(dir_ / "new.txt"), "acme shoes\r\nzeta shoes\r\n");
}

// The same for standard output: `quorlen-cli brands.txt products.txt >>
// brands.txt` would grow the list with its own combinations.
TEST_F(CliTest, RefusesStandardOutputThatIsOneOfItsLists)
{
    const std::string brands = list("brands.txt", {"acme", "zeta"});
    const std::string products = list("products.txt", {"shoes"});
    const std::string before = readFile(dir_ / "brands.txt");
    const int out = ::open("brands.txt", O_WRONLY | O_APPEND | O_CLOEXEC);
    const int err = ::open(".err", O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    environment.out = out;
    environment.err = err;
    const std::vector<std::string> args{products, brands};
    const int code = runCli(args, environment);
    ::close(out);
    ::close(err);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(readFile(dir_ / ".err"), "quorlen-cli: Cannot write standard output: it is the keyword list brands.txt; "
                                       "write the output to another file\n");
    EXPECT_EQ(readFile(dir_ / "brands.txt"), before);
    // Another file as standard output is no list.
    EXPECT_EQ(run({products, brands}).out, "shoes acme\r\nshoes zeta\r\n");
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

} // namespace
} // namespace quorlen::cli
