#pragma once

#include "engine/core/line_source.h"
#include "engine/core/run_end.h"
#include "engine/core/wide_count.h"
#include "engine/figures/progress_meter.h"

#include <QObject>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace quorlen {

// Where an export's rows go: one file, or numbered files of at most
// rowsPerFile rows named after it, each after the first beginning with head
// (the file's header rows, laterFileHead in file_head.h), so that each
// imports on its own once the first has created what the rows need.
struct ExportFiles {
    std::string path;
    std::optional<std::uint64_t> rowsPerFile;
    std::string head;
};

// How an export ended.
struct ExportEnd {
    RunEnd end = RunEnd::Completed;
    WideCount rowsWritten;
    WideCount rows;          // all the export's
    std::string failure;     // "Cannot write file out.csv: No space left on device"; empty when none
    std::string holding;     // the files the rows written are in: "out.csv", "out-0001.csv to out-0003.csv"
    std::string removed;     // the files of an earlier split removed: "out-0004.csv and out-0005.csv"
    std::size_t removedCount = 0;
    bool partialLine = false; // a failed write left part of a row that could not be taken back
};

// What a finished export leaves where the person looks after it: the files
// its rows are in and those of an earlier split it removed, one a line;
// empty when no file holds a row and none was removed.
std::string filesText(const ExportEnd& end);

// The error box's text for a failed export: the failure, then how many
// whole rows its files hold, as the command line tells it (not when no file
// opened, every row is in, or part of a row is there too). Empty when the
// export did not fail.
std::string failureText(const ExportEnd& end);

// An export under way: the rows written to their files by the block writer
// on every core, from a thread of its own, so the window stays live. The
// files are opened there too, so a FIFO that waits for its reader waits
// there, and Cancel ends the wait. What it reports reaches the GUI thread
// through its event queue, and nothing of it arrives once the run is
// destroyed.
class ExportRun final : public QObject {
public:
    struct Hooks {
        // The progress text after rows were written, as the window's run forms it.
        std::function<void(std::string_view text)> progress;
        // The run has ended: completed, stopped, or failed with this message
        // (failureText).
        std::function<void(const std::string& failure)> finished;
    };

    // Starts writing; the hooks are called on the GUI thread.
    ExportRun(std::unique_ptr<const LineSource> rows, ExportFiles files, Hooks hooks, QObject* parent = nullptr);
    ExportRun(const ExportRun&) = delete;
    ExportRun& operator=(const ExportRun&) = delete;
    // Stops the writing and waits for it.
    ~ExportRun() override;

    // The writer stops where it checks its stop flag, or the wait for a
    // FIFO's reader ends; finished follows.
    void stop() { stop_.store(1); }

    // How it ended, once finished has been called.
    const ExportEnd& ended() const { return ended_; }

private:
    // On the writing thread.
    void write();
    bool writeFile(const std::string& name, const LineSource& rows, ExportEnd& end);
    void writeFiles(ExportEnd& end);
    void written(const WideCount& rows);
    // On the GUI thread.
    void showWritten(const WideCount& rows);
    void finish(const ExportEnd& end);

    std::unique_ptr<const LineSource> rows_;
    ExportFiles files_;
    Hooks hooks_;
    std::atomic<int> stop_{0};
    // Progress figures go out no closer than this: the label cannot show more.
    static constexpr std::chrono::milliseconds kProgressInterval{10};
    std::chrono::steady_clock::time_point lastPosted_{}; // the writing thread's
    // The GUI thread's side: the figure shown, and for how many rows.
    ProgressMeter meter_;
    WideCount shown_;
    ExportEnd ended_;
    std::jthread writer_;
};

} // namespace quorlen
