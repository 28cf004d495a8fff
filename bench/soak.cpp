// A long run into /dev/null, printing lines, time and peak memory, so that
// the memory of a run of 10^6 lines can be set beside one of 10^9.
//   soak <lines per slot> <slots>     e.g. soak 1000 3  → 10^9 lines

#include "bench_cases.h"
#include "engine/live_run/combination_run.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

struct CountingHooks {
    std::uint64_t lines = 0;
    void pump() {}
    bool goOn() { return ++lines != 0; }
    void progress(std::string_view) {}
};

long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <lines per slot> <slots>\n", argv[0]);
        return 2;
    }
    const int perSlot = std::atoi(argv[1]);
    const int slotCount = std::atoi(argv[2]);

    std::array<quorlen::ListSlot, quorlen::kMaxColumns> slots;
    quorlen::RunRequest request;
    for (std::size_t k = 0; k < quorlen::kMaxColumns; ++k) {
        if (static_cast<int>(k) < slotCount)
            slots[k] = quorlen::ListSlot(quorlen::bench::keywords(perSlot, 40u + static_cast<std::uint32_t>(k)));
        request.slots[k] = &slots[k];
    }
    request.counts = quorlen::effectiveCounts(request.slots);
    request.path = "/dev/null";

    const long before = peakKiB();
    const auto start = std::chrono::steady_clock::now();
    CountingHooks hooks;
    quorlen::runCombinations(request, hooks);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    std::printf("lines %llu  seconds %.2f  peak RSS before run %ld KiB, after %ld KiB\n",
                static_cast<unsigned long long>(hooks.lines), took.count(), before, peakKiB());
    return 0;
}
