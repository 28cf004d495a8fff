// Writes the keyword columns of a benchmark case as files, one keyword per
// line, so whole-process benchmarks read the same lines as engine_bench.
//   bench_keywords <slots> <lines per slot> <folder> [short]   → <folder>/column-<k>.txt
// "short" writes the short keywords (3 to 19 bytes, some not Latin).

#include "bench_cases.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4 && !(argc == 5 && std::string(argv[4]) == "short")) {
        std::fprintf(stderr, "usage: %s <slots> <lines per slot> <folder> [short]\n", argv[0]);
        return 2;
    }
    const int slots = std::atoi(argv[1]);
    const int perSlot = std::atoi(argv[2]);
    for (int k = 0; k < slots; ++k) {
        std::ofstream out(std::string(argv[3]) + "/column-" + std::to_string(k + 1) + ".txt", std::ios::binary);
        const auto seed = 17u + static_cast<std::uint32_t>(k);
        const auto keywords = argc == 5 ? quorlen::bench::shortKeywords(perSlot, seed) : quorlen::bench::keywords(perSlot, seed);
        for (const auto& keyword : keywords)
            out << keyword << "\r\n";
        if (!out)
            return 1;
    }
    return 0;
}
