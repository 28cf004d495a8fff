// The engine writing keyword combinations, beside a raw write of the same
// number of bytes from a prepared buffer: the limit of this machine's disk.

#include "bench_cases.h"
#include "engine/limits/keyword_limits.h"
#include "engine/lists/tidy_rules.h"
#include "engine/live_run/combination_run.h"
#include "engine/rows/row_sequence.h"
#include "engine/sequence/combination_sequence.h"
#include "engine/writer/sequence_writer.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <random>
#include <string>
#include <vector>

namespace quorlen::bench {
namespace {

struct Prepared {
    std::array<ListSlot, kMaxColumns> slots;
    RunRequest request;
};

Prepared prepare(const BenchCase& c, const std::string& path)
{
    Prepared p;
    for (int k = 0; k < c.slots; ++k)
        p.slots[static_cast<std::size_t>(k)] = ListSlot(keywords(c.linesPerSlot, 17u + static_cast<std::uint32_t>(k)));
    for (std::size_t k = 0; k < kMaxColumns; ++k)
        p.request.slots[k] = &p.slots[k];
    p.request.counts = effectiveCounts(p.request.slots);
    p.request.path = path;
    return p;
}

double lineCount(const RunRequest& r)
{
    double n = 1;
    for (auto c : r.counts)
        n *= c;
    return n;
}

void BM_Combinations(benchmark::State& state, BenchCase c)
{
    const std::string path = benchDir() + "/quorlen-engine-bench.txt";
    Prepared p = prepare(c, path);
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        CheapHooks hooks;
        runCombinations(p.request, hooks);
        bytes = takeOutput(state, path);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(lineCount(p.request)) * state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

void BM_RawWrite(benchmark::State& state, BenchCase c)
{
    // Measure the size once with a real run, then write that many bytes.
    const std::string path = benchDir() + "/quorlen-raw-bench.txt";
    Prepared p = prepare(c, path);
    CheapHooks hooks;
    runCombinations(p.request, hooks);
    const auto bytes = std::filesystem::file_size(path);
    std::filesystem::remove(path);

    const std::vector<char> chunk(std::size_t{1} << 20, 'k');
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        for (std::uintmax_t left = bytes; left > 0;) {
            const auto n = static_cast<std::size_t>(std::min<std::uintmax_t>(left, chunk.size()));
            if (::write(fd, chunk.data(), n) != static_cast<ssize_t>(n))
                state.SkipWithError("write failed");
            left -= n;
        }
        ::close(fd);
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(lineCount(p.request)) * state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

std::vector<PaddedLines> columnsOf(const BenchCase& c)
{
    std::vector<PaddedLines> columns;
    for (int k = 0; k < c.slots; ++k) {
        PaddedLines lines;
        const auto seed = 17u + static_cast<std::uint32_t>(k);
        for (const auto& keyword : c.shortWords ? shortKeywords(c.linesPerSlot, seed) : keywords(c.linesPerSlot, seed))
            lines.append(keyword);
        columns.push_back(std::move(lines));
    }
    return columns;
}

void writeAll(benchmark::State& state, const LineSource& sequence, unsigned jobs, const std::string& path)
{
    const std::atomic<int> stop{0};
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        writeLines(sequence, {0, sequence.lineCount()}, fd, stop, {jobs});
        ::close(fd);
        takeOutput(state, path);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(sequence.lineCount().low64()) * state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(sequence.bytesBefore(sequence.lineCount()).low64())
                            * state.iterations());
}

// Rows of the Google Ads Editor file in three match types, the first
// column naming the ad groups.
void BM_Rows(benchmark::State& state, BenchCase c, unsigned jobs)
{
    RowFormat format;
    format.file = FileFormat::GoogleAds;
    format.campaign = "Spring sale";
    format.adGroupColumn = 0;
    format.matches = {MatchType::Broad, MatchType::Phrase, MatchType::Exact};
    const RowSequence sequence(columnsOf(c), format);
    writeAll(state, sequence, jobs, benchDir() + "/quorlen-rows-bench.csv");
}

// The command line's run: the indexed sequence written block by block on
// one thread (or `jobs`), same keywords and bytes as BM_Combinations.
void BM_Sequence(benchmark::State& state, BenchCase c, unsigned jobs)
{
    const std::string path = benchDir() + "/quorlen-sequence-bench.txt";
    const CombinationSequence sequence(columnsOf(c), LineFormat{});
    writeAll(state, sequence, jobs, path);
}

// How soon a stop ends a write into a pipe read at 1 MB/s (16 KiB every
// 16 ms) or not read at all: the writer has filled the pipe and waits on
// it with a 4 MiB block in hand. Timed from the stop to the writer's
// return; the writer promises 100 ms.
void BM_StopIntoSlowPipe(benchmark::State& state, unsigned jobs, bool reading)
{
    const CombinationSequence sequence(columnsOf(kThreeSlots), LineFormat{});
    for (auto _ : state) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) {
            state.SkipWithError("no pipe");
            break;
        }
        std::atomic<bool> writing{true};
        std::thread reader([&] {
            std::vector<char> chunk(std::size_t{16} << 10);
            while (reading && writing && ::read(ends[0], chunk.data(), chunk.size()) > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
        });
        std::atomic<int> stop{0};
        auto done = std::async(std::launch::async,
                               [&] { return writeLines(sequence, {0, sequence.lineCount()}, ends[1], stop, {jobs}); });
        // Long enough to form the first blocks and fill the pipe.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const auto stopped = std::chrono::steady_clock::now();
        stop = 2;
        done.wait();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - stopped).count());
        writing = false;
        ::close(ends[1]);
        reader.join();
        ::close(ends[0]);
    }
}

// Forming alone, without a write: the whole sequence formed block by block
// into one buffer of the given KiB (the block writer's 4 MiB, and the
// page's 1 MiB), the cost per line that the engine adds beside the
// kernel's copy into the file.
void BM_Form(benchmark::State& state, const LineSource& sequence)
{
    const auto kBlockBytes = static_cast<std::uint64_t>(state.range(0)) << 10;
    const WideCount total = sequence.lineCount();
    const std::uint64_t lines = total.low64();
    const std::uint64_t bytes = sequence.bytesBefore(total).low64();
    const std::uint64_t perBlock = std::max<std::uint64_t>(1, lines * kBlockBytes / std::max<std::uint64_t>(1, bytes));
    std::string buffer;
    for (auto _ : state) {
        for (std::uint64_t first = 0; first < lines; first += perBlock) {
            const std::uint64_t count = std::min(perBlock, lines - first);
            const std::uint64_t size = sequence.bytesOf({WideCount(first), WideCount(count)}).low64();
            if (buffer.size() < size + kLinePadding)
                buffer.resize(size + kLinePadding);
            benchmark::DoNotOptimize(sequence.form(WideCount(first), count, buffer.data()));
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(lines) * state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

void BM_FormLines(benchmark::State& state, BenchCase c)
{
    BM_Form(state, CombinationSequence(columnsOf(c), LineFormat{}));
}

void BM_FormRows(benchmark::State& state, BenchCase c)
{
    RowFormat format;
    format.file = FileFormat::GoogleAds;
    format.campaign = "Spring sale";
    format.adGroupColumn = 0;
    format.matches = {MatchType::Broad, MatchType::Phrase, MatchType::Exact};
    BM_Form(state, RowSequence(columnsOf(c), format));
}

// Lines spread over every shape the limit tables tell apart: 0 to 120
// characters, from one blank in two to none, blanks and tabs anywhere; the
// most work per table.
std::vector<std::string> everyShape(int count, std::uint32_t seed)
{
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> length(0, 120);
    std::uniform_int_distribution<int> blankOneIn(2, 40);
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string line(static_cast<std::size_t>(length(rng)), 'x');
        const int oneIn = blankOneIn(rng);
        for (char& ch : line) {
            const auto pick = rng() % static_cast<unsigned>(2 * oneIn);
            ch = pick == 0 ? ' ' : pick == 1 ? '\t' : 'x';
        }
        out.push_back(std::move(line));
    }
    return out;
}

// The length-limit counts of a whole run and of a stretch in its middle,
// tables built from scratch each time; items are the lines read.
void BM_LimitCounts(benchmark::State& state, int columnCount, bool spread)
{
    const int lines = static_cast<int>(state.range(0));
    std::vector<PaddedLines> columns;
    for (int k = 0; k < columnCount; ++k) {
        const auto seed = 17u + static_cast<std::uint32_t>(k);
        PaddedLines column;
        for (const auto& line : spread ? everyShape(lines, seed) : keywords(lines, seed))
            column.append(line);
        columns.push_back(std::move(column));
    }
    for (auto _ : state) {
        const KeywordLimits limits(columns, " ");
        const WideCount quarter = limits.keywordCount().divMod(4).quotient;
        benchmark::DoNotOptimize(limits.counts());
        benchmark::DoNotOptimize(limits.counts(quarter, quarter + quarter));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(lines) * columnCount * state.iterations());
}

// Every tidy rule over a list of 1,000,000 lines as people paste them: a
// third with a capital, one in seven with stray blanks, one in five a
// repeat of an earlier line.
void BM_Tidy(benchmark::State& state)
{
    constexpr int kLines = 1'000'000;
    const std::vector<std::string> words = keywords(kLines, 5u);
    PaddedLines lines;
    std::size_t bytes = 0;
    for (int i = 0; i < kLines; ++i) {
        std::string line = words[static_cast<std::size_t>(i % 5 == 4 ? i / 2 : i)];
        if (i % 3 == 0)
            line[0] = static_cast<char>(line[0] - ('a' - 'A'));
        if (i % 7 == 0)
            line = " " + line + " \t";
        bytes += line.size();
        lines.append(line);
    }
    for (auto _ : state) {
        TidiedLines tidied = tidyLines(lines, TidyRules::all());
        benchmark::DoNotOptimize(tidied);
    }
    state.SetItemsProcessed(std::int64_t{kLines} * state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

void registerAll()
{
    for (const int columnCount : {2, 5}) {
        for (const bool spread : {false, true}) {
            const std::string name = std::string("BM_LimitCounts/") + (spread ? "EveryShape" : "Keywords") + "/"
                + std::to_string(columnCount) + "Columns";
            benchmark::RegisterBenchmark(name.c_str(), BM_LimitCounts, columnCount, spread)
                ->Arg(1000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();
        }
    }
    benchmark::RegisterBenchmark("BM_Tidy", BM_Tidy)->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const BenchCase& c : {kTwoSlots, kThreeSlots, kFiveSlots}) {
        benchmark::RegisterBenchmark((std::string("BM_Combinations/") + c.name).c_str(), BM_Combinations, c)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark((std::string("BM_RawWrite/") + c.name).c_str(), BM_RawWrite, c)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
        benchmark::RegisterBenchmark((std::string("BM_Sequence/") + c.name).c_str(), BM_Sequence, c, 1u)
            ->Unit(benchmark::kMillisecond)->UseRealTime();
    }
    benchmark::RegisterBenchmark("BM_Sequence/FiveShort", BM_Sequence, kFiveShort, 1u)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_Rows/GoogleAds", BM_Rows, kGoogleRows, 1u)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    for (const bool reading : {true, false})
        for (const unsigned jobs : {1u, 2u}) {
            const std::string name = std::string("BM_StopIntoSlowPipe/") + (reading ? "1MBps" : "Unread") + "/jobs:"
                + std::to_string(jobs);
            benchmark::RegisterBenchmark(name.c_str(), BM_StopIntoSlowPipe, jobs, reading)
                ->Iterations(10)->UseManualTime()->Unit(benchmark::kMillisecond);
        }
    for (const BenchCase& c : {kTwoSlots, kThreeSlots, kFiveSlots, kFiveShort})
        benchmark::RegisterBenchmark((std::string("BM_Form/") + c.name).c_str(), BM_FormLines, c)
            ->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Form/GoogleAds", BM_FormRows, kGoogleRows)
        ->Arg(4096)->Unit(benchmark::kMillisecond);
}

} // namespace
} // namespace quorlen::bench

int main(int argc, char** argv)
{
    quorlen::bench::registerAll();
    return quorlen::bench::runBenchmarks(argc, argv);
}
