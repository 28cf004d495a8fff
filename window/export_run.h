#pragma once

#include "engine/core/line_source.h"
#include "engine/core/wide_count.h"
#include "engine/figures/progress_meter.h"
#include "engine/writer/sequence_writer.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace quorlen {

// An export under way: the rows written to their file by the block writer
// on every core, from a thread of its own, so the window stays live. What
// it reports reaches the GUI thread through its event queue, and nothing of
// it arrives once the run is destroyed.
class ExportRun final : public QObject {
public:
    struct Hooks {
        // The progress text after rows were written, as the window's run forms it.
        std::function<void(std::string_view text)> progress;
        // The run has ended: completed, stopped, or failed with this message.
        std::function<void(const std::string& failure)> finished;
    };

    // Creates or empties the file now, throwing EngineError when it cannot,
    // then starts writing. The hooks are called on the GUI thread.
    ExportRun(std::unique_ptr<const LineSource> rows, std::string path, Hooks hooks, QObject* parent = nullptr);
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;
    // Stops the writing and waits for it.
    ~ExportRun() override;

    // The writer stops at its next line end; finished follows.
    void stop() { stop_.store(1); }

private:
    void write(); // on the writing thread
    void written(const WideCount& rows); // on the writing thread
    void showWritten(const WideCount& rows);
    void finish(const WriteResult& result, int error);

    std::unique_ptr<const LineSource> rows_;
    std::string path_;
    Hooks hooks_;
    int fd_ = -1;
    std::atomic<int> stop_{0};
    // Progress figures go out no closer than this: the label cannot show more.
    static constexpr std::chrono::milliseconds kProgressInterval{10};
    std::chrono::steady_clock::time_point lastPosted_{};
    // The GUI thread's side: the figure shown, and for how many rows.
    ProgressMeter meter_;
    WideCount shown_;
    std::jthread writer_;
};

} // namespace quorlen
