// Writes the keyword columns of a benchmark case as files, one keyword per
// line, so whole-process benchmarks read the same lines as engine_bench.
//   bench_keywords <slots> <lines per slot> <folder>   → <folder>/column-<k>.txt

#include "bench_cases.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s <slots> <lines per slot> <folder>\n", argv[0]);
        return 2;
    }
    const int slots = std::atoi(argv[1]);
    const int perSlot = std::atoi(argv[2]);
    for (int k = 0; k < slots; ++k) {
        std::ofstream out(std::string(argv[3]) + "/column-" + std::to_string(k + 1) + ".txt", std::ios::binary);
        for (const auto& keyword : quorlen::bench::keywords(perSlot, 17u + static_cast<std::uint32_t>(k)))
            out << keyword << "\r\n";
        if (!out)
            return 1;
    }
    return 0;
}
