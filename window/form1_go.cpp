#include "form1.h"

#include "application.h"
#include "busy_cursor.h"
#include "engine/live_run/combination_run.h"
#include "engine/live_run/pump_throttle.h"
#include "export_filters.h"
#include "export_run.h"
#include "memo_slot.h"
#include "progress_text.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>

#include <stdexcept>
#include <string>

// GO and Cancel: the window's own run and the exports, their progress, and
// closing while one is under way.

void TForm1::Button7Click(QObject*)
{
    switch (runState_) {
    case RunState::Running:
        // Cancel: the run sees this after the line it is writing, an export
        // after its block.
        if (export_)
            export_->stop();
        setRunState(RunState::Stopping);
        return;
    case RunState::Stopping:
        // A GO delivered while a cancelled run still finishes its line would
        // start a second run inside the first, maybe on the same file.
        return;
    case RunState::Idle:
        break;
    }

    const auto memoList = memos();
    const auto boxList = useBoxes();
    for (std::size_t k = 0; k < quorlen::kMaxColumns; ++k) {
        if (quorlen::memoLineCount(*memoList[k]) == 0)
            boxList[k]->setChecked(false);
    }
    quorlen::RunRequest request;
    for (std::size_t k = 0; k < quorlen::kMaxColumns; ++k)
        request.slots[k] = slots_[k].get();
    request.counts = quorlen::effectiveCounts(request.slots);

    const quorlen::DialogChoice lastChoice = saveChoice_;
    const auto path = quorlen::chooseFile(*chooser_, *SaveDialog1, saveChoice_);
    if (!path)
        return;
    refuseListAsOutput(*path);
    if (const auto format = quorlen::exportFormatOf(saveChoice_.nameFilter)) {
        // A cancelled export dialog ends the click as a cancelled file dialog.
        if (!startExport(*format, *path, request.slots))
            saveChoice_ = lastChoice;
        return;
    }
    {
        // A large memo takes a moment to read whole the first time.
        const quorlen::BusyCursor busy;
        for (const auto& slot : slots_) {
            if (slot->used())
                slot->readLines();
        }
    }
    request.path = QFile::encodeName(*path).toStdString();
    request.decimalSeparator = std::string(1, quorlen::kRunSeparator);
    runInWindow(request);
}

// An output that is a file a column was loaded from would replace that list
// with its combinations; refused before anything is opened.
void TForm1::refuseListAsOutput(const QString& path) const
{
    if (const auto column = listFiles_.columnLoadedFrom(path))
        throw std::runtime_error("Cannot write file " + path.toStdString()
                                 + ": it is the keyword list loaded into column " + std::to_string(*column + 1)
                                 + "; write the output to another file");
}

// Binds a run to the window: the pump delivers the window's events now and
// then, the run goes on while Running, and the progress label follows it.
class TForm1::RunHooks {
public:
    explicit RunHooks(TForm1& form) : form_(form) {}

    void pump()
    {
        if (throttle_.due())
            QCoreApplication::processEvents();
    }
    bool goOn() const { return form_.Running(); }
    void progress(std::string_view text) { form_.showProgress(text); }

private:
    TForm1& form_;
    quorlen::PumpThrottle<> throttle_;
};

void TForm1::runInWindow(const quorlen::RunRequest& request)
{
    setRunState(RunState::Running);
    showFilesWritten({});
    RunHooks hooks(*this);
    try {
        // Completed or stopped, the window is idle afterwards.
        quorlen::runCombinations(request, hooks);
        setRunState(RunState::Idle);
    } catch (...) {
        // Back to idle before the error box, so the next click is a GO. The
        // lines counted so far may not have reached the disk: show no
        // progress rather than a figure the file does not hold.
        setRunState(RunState::Idle);
        showNoProgress();
        throw;
    }
}

void TForm1::showNoProgress()
{
    setCaption(*Label2, QStringLiteral("Done: 0%"));
    progressShown_.clear();
}

// The columns as they stand now, written on every core from a thread of the
// export's own, which opens the files too; Cancel, close and failures end it
// as they end a run. False when the export dialog was cancelled; rows the
// file's platform refuses end the click in the error box.
bool TForm1::startExport(quorlen::FileFormat format, const QString& path, const quorlen::SlotRefs& slots)
{
    auto rows = quorlen::askForExport(*exportAsker_, format, slots, exportChoices_, this);
    if (!rows)
        return false;
    setRunState(RunState::Running);
    // The last run's figure would stand while the export waits for its file
    // (a FIFO's reader).
    showNoProgress();
    showFilesWritten({});
    try {
        export_ = new quorlen::ExportRun(std::move(rows->rows),
                                         {QFile::encodeName(path).toStdString(), rows->rowsPerFile, std::move(rows->head)},
                                         {[this](std::string_view text) { showProgress(text); },
                                          [this](const std::string& failure) { endExport(failure); }},
                                         this);
    } catch (...) {
        setRunState(RunState::Idle);
        showNoProgress();
        throw;
    }
    return true;
}

void TForm1::endExport(const std::string& failure)
{
    showFilesWritten(quorlen::filesText(export_->ended()));
    export_->deleteLater();
    export_ = nullptr;
    setRunState(RunState::Idle);
    if (!failure.empty()) {
        showNoProgress();
        quorlen::showErrorBox(QString::fromUtf8(failure.data(), static_cast<qsizetype>(failure.size())));
    }
    closeIfAsked();
}

// The label is too small for a list of files, so they go where a pointer
// over it or a screen reader finds them, until the next run.
void TForm1::showFilesWritten(const std::string& files)
{
    const QString text = QString::fromUtf8(files.data(), static_cast<qsizetype>(files.size()));
    Label2->setToolTip(text);
    Label2->setAccessibleDescription(text.isEmpty() ? QStringLiteral("Progress of the run")
                                                    : QStringLiteral("Progress of the run. ") + text);
}

void TForm1::showProgress(std::string_view text)
{
    // Called for every line; the label only changes with the shown tenth.
    if (text == progressShown_)
        return;
    progressShown_.assign(text);
    setCaption(*Label2, quorlen::shownProgress(text, decimalSeparator_));
}

void TForm1::setRunState(RunState state)
{
    runState_ = state;
    Panel1->setText(state == RunState::Running ? QStringLiteral("Cancel") : QStringLiteral("GO"));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Closing during a run only marks the window to close once it ends; the
    // run, and Cancel, go on working until then.
    if (runState_ != RunState::Idle) {
        closeAsked_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

// After a handler has returned: so a run's error box stays until it is
// dismissed, and the window closes after it.
void TForm1::closeIfAsked()
{
    if (!closeAsked_ || runState_ != RunState::Idle)
        return;
    closeAsked_ = false;
    close();
}

void TForm1::pressGo()
{
    Panel1->click();
}

void TForm1::cancelRun()
{
    if (Running())
        Panel1->click();
}
