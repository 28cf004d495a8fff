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
};

inline constexpr BenchCase kTwoSlots{"TwoSlots", 2, 5000};
inline constexpr BenchCase kThreeSlots{"ThreeSlots", 3, 300};
inline constexpr BenchCase kFiveSlots{"FiveSlots", 5, 30};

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

} // namespace quorlen::bench
