#pragma once

// Shared inputs of the benchmarks: realistic keyword columns and the place
// where benchmark output goes (tmpfs unless BENCH_DIR says otherwise).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace quorlen::bench {

struct BenchCase {
    const char* name;
    int slots;
    int linesPerSlot;
    bool shortWords = false; // shortKeywords instead of keywords
};

inline constexpr BenchCase kTwoSlots{"TwoSlots", 2, 5000};
inline constexpr BenchCase kThreeSlots{"ThreeSlots", 3, 300};
inline constexpr BenchCase kFiveSlots{"FiveSlots", 5, 30};
inline constexpr BenchCase kFiveShort{"FiveShort", 5, 30, true};
// Rows for an ad platform: three columns fanned out in three match types.
inline constexpr BenchCase kGoogleRows{"GoogleAds", 3, 200};

// Lower-case words of 3 to 15 letters; about one keyword in four is a
// two-word phrase.
inline std::vector<std::string> keywords(int count, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> length(3, 15);
    std::uniform_int_distribution<int> letter('a', 'z');
    std::uniform_int_distribution<int> quarter(0, 3);
    const auto word = [&] {
        std::string w(static_cast<std::size_t>(length(rng)), ' ');
        for (char& ch : w)
            ch = static_cast<char>(letter(rng));
        return w;
    };
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        out.push_back(quarter(rng) == 0 ? word() + " " + word() : word());
    return out;
}

// Short keywords of 3 to 19 bytes, as people type them: lower-case words,
// some with accented or non-Latin letters, a few two-word phrases.
inline std::vector<std::string> shortKeywords(int count, std::uint32_t seed)
{
    static constexpr std::string_view kLetters[] = {
        "a", "b", "c", "d", "e", "f", "g", "h", "i", "k", "l", "m", "n", "o", "p", "r", "s", "t", "u", "w",
        "\xC3\xA9", "\xC3\xBC", "\xC3\x9F", "\xC3\xB1", "\xD0\xB6", "\xD0\xB4", "\xCE\xBB", "\xE6\x97\xA5"};
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> length(4, 11);
    std::uniform_int_distribution<std::size_t> plain(0, 19);
    std::uniform_int_distribution<std::size_t> any(0, std::size(kLetters) - 1);
    std::uniform_int_distribution<int> tenth(0, 9);
    const auto word = [&](std::size_t most) {
        std::string w;
        const bool foreign = tenth(rng) < 3;
        for (int n = length(rng); n > 0 && w.size() < most; --n) {
            const std::string_view letter = kLetters[foreign ? any(rng) : plain(rng)];
            if (w.size() + letter.size() > most)
                break;
            w += letter;
        }
        while (w.size() < 3)
            w += kLetters[plain(rng)];
        return w;
    };
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string k = word(19);
        if (tenth(rng) == 0 && k.size() <= 15)
            k += " " + word(18 - k.size());
        out.push_back(k);
    }
    return out;
}

// What a host typically does per line: count down to an occasional check,
// look at a flag, remember the latest text.
struct CheapHooks {
    int countdown = 4096;
    std::size_t pumps = 0;
    bool running = true;
    std::string_view lastText;

    void pump()
    {
        if (--countdown == 0) {
            countdown = 4096;
            ++pumps;
        }
    }
    bool goOn() const { return running; }
    void progress(std::string_view text) { lastText = text; }
};

inline std::string benchDir()
{
    const char* dir = std::getenv("BENCH_DIR");
    return dir && *dir ? dir : "/dev/shm";
}

// Size of the file a timed step wrote, then the file removed, both outside
// the timing.
inline std::uintmax_t takeOutput(benchmark::State& state, const std::string& path)
{
    state.PauseTiming();
    const auto bytes = std::filesystem::file_size(path);
    std::filesystem::remove(path);
    state.ResumeTiming();
    return bytes;
}

// The benchmarks registered so far, run as the command line asks.
inline int runBenchmarks(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace quorlen::bench
