#pragma once

// quorlen-cli in process: arguments and streams in, exit code out. Each
// test gets a folder of its own as the working directory.

#include "cli_run.h"
#include "tests/engine/support/sequence_reference.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace quorlen::cli {

namespace fs = std::filesystem;
using testing_support::Lines;

struct Outcome {
    int code = 0;
    std::string out;
    std::string err;
};

inline std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void writeFile(const fs::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// Text as UTF-16 bytes, little- or big-endian, behind its mark or without.
inline std::string utf16(std::u16string_view text, bool bigEndian, bool mark = true)
{
    std::string bytes;
    for (const char16_t unit : mark ? u"\uFEFF" + std::u16string(text) : std::u16string(text)) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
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

} // namespace quorlen::cli
