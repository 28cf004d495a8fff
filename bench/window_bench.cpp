// A whole GO run in the offscreen window (memos filled, save dialog
// answered by a stub) beside the engine alone on the same keywords.

#include "bench_cases.h"
#include "engine/live_run/combination_run.h"
#include "file_chooser.h"
#include "form1.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QStringList>

#include <filesystem>
#include <optional>

namespace quorlen::bench {
namespace {

class FixedChooser final : public FileChooser {
public:
    explicit FixedChooser(QString path) : path_(std::move(path)) {}
    std::optional<QString> choose(QFileDialog&) override { return path_; }

private:
    QString path_;
};

QString memoText(const std::vector<std::string>& lines)
{
    QStringList list;
    for (const auto& line : lines)
        list << QString::fromStdString(line);
    return list.join(QLatin1Char('\n'));
}

double linesOf(const BenchCase& c)
{
    double n = 1;
    for (int k = 0; k < c.slots; ++k)
        n *= c.linesPerSlot;
    return n;
}

void BM_WindowRun(benchmark::State& state, BenchCase c)
{
    const std::string path = benchDir() + "/quorlen-window-bench.txt";
    FixedChooser chooser(QString::fromStdString(path));
    TForm1 form;
    form.setFileChooser(chooser);
    const std::array memos{form.Memo1, form.Memo2, form.Memo3, form.Memo4, form.Memo5};
    const std::array boxes{form.CheckBox1, form.CheckBox2, form.CheckBox3, form.CheckBox4, form.CheckBox5};
    for (int k = 0; k < c.slots; ++k) {
        const auto i = static_cast<std::size_t>(k);
        memos[i]->setPlainText(memoText(keywords(c.linesPerSlot, 17u + static_cast<std::uint32_t>(k))));
        boxes[i]->setChecked(true);
    }
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        form.Panel1->click();
        bytes = takeOutput(state, path);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(linesOf(c)) * state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

void BM_EngineRun(benchmark::State& state, BenchCase c)
{
    const std::string path = benchDir() + "/quorlen-engine-run-bench.txt";
    std::array<ListSlot, kMaxColumns> slots;
    RunRequest request;
    for (int k = 0; k < c.slots; ++k)
        slots[static_cast<std::size_t>(k)] = ListSlot(keywords(c.linesPerSlot, 17u + static_cast<std::uint32_t>(k)));
    for (std::size_t k = 0; k < kMaxColumns; ++k)
        request.slots[k] = &slots[k];
    request.counts = effectiveCounts(request.slots);
    request.path = path;
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        CheapHooks hooks;
        runCombinations(request, hooks);
        bytes = takeOutput(state, path);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(linesOf(c)) * state.iterations());
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
}

} // namespace
} // namespace quorlen::bench

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    using namespace quorlen::bench;
    benchmark::RegisterBenchmark("BM_WindowRun/TwoSlots", BM_WindowRun, kTwoSlots)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("BM_EngineRun/TwoSlots", BM_EngineRun, kTwoSlots)
        ->Unit(benchmark::kMillisecond)->UseRealTime();
    return runBenchmarks(argc, argv);
}
