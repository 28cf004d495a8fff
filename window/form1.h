#pragma once

#include "column_dialog.h"
#include "engine/live_run/combination_run.h"
#include "export_asker.h"
#include "file_chooser.h"
#include "keyword_file.h"
#include "list_files.h"
#include "memo_slot.h"
#include "ui_form1.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QDropEvent;
class QFileDialog;
class QLabel;
class QPlainTextEdit;

namespace quorlen {
class ExportRun;
}

// The main window: five keyword slots (a memo and its Use box each, with a
// Load and a Clear button), the results and progress labels, GO and the logo.
// The controls come from form1.ui; the handlers below are bound to them in
// the constructor. Everything the window knows lives in its controls, plus
// the state of its run. One class in three files along its seams:
// form1.cpp (building and look), form1_columns.cpp (Load, Clear, Paste
// columns, the keys of a memo and the estimate), form1_go.cpp (GO, Cancel, the window's run
// and the exports).
class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    QFileDialog* OpenDialog1 = nullptr;
    QFileDialog* SaveDialog1 = nullptr;

    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button7Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void Button8Click(QObject* Sender);
    void Button9Click(QObject* Sender);
    void Button10Click(QObject* Sender);
    void Button11Click(QObject* Sender);
    void Memo1Change(QObject* Sender);
    void FormCreate(QObject* Sender);

    // Where the dialogs get their answer; the real dialogs unless replaced.
    // The chooser must outlive the window.
    void setFileChooser(quorlen::FileChooser& chooser) { chooser_ = &chooser; }
    // Where the export dialog gets its answer; the real dialog unless
    // replaced. The asker must outlive the window.
    void setExportAsker(quorlen::ExportAsker& asker) { exportAsker_ = &asker; }
    // Where the column dialog of a table file gets its answer; the real
    // dialog unless replaced. The chooser must outlive the window.
    void setColumnChooser(quorlen::ColumnChooser& chooser) { columnChooser_ = &chooser; }

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename Sender, typename Signal>
    void bind(Sender* sender, Signal signal, void (TForm1::*handler)(QObject*));
    void bindHandlers();
    void bindShortcuts();
    void describeForAssistiveTechnology();
    void setUpDialogs();
    void usePixelFonts();
    void useDesktopColours();
    void fitPicture();
    void followBottom();
    void readDecimalSeparator();
    void setCaption(QLabel& label, const QString& text);
    static void fitWidth(QLabel& label);

    class RunHooks;
    void runInWindow(const quorlen::RunRequest& request);
    void showProgress(std::string_view text);
    void showNoProgress();
    bool startExport(quorlen::FileFormat format, const QString& path, const quorlen::SlotRefs& slots);
    void endExport(const std::string& failure);
    void showFilesWritten(const std::string& files);
    // Idle: Panel1 is GO. Running: a run is under way, Panel1 is Cancel.
    // Stopping: Cancel was pressed and the run finishes the line it forms.
    enum class RunState { Idle, Running, Stopping };
    void setRunState(RunState state);
    bool Running() const { return runState_ == RunState::Running; }
    void closeIfAsked();

    void pressGo();
    void cancelRun();
    void loadFocusedColumn();

    void loadSlot(std::size_t slot, QObject* sender);
    void loadFile(std::size_t slot, const QString& path);
    std::optional<quorlen::MemoList> readList(const QString& path);
    void tellNotes(std::size_t slot, const QString& path, const std::vector<std::string>& notes);
    bool dropFiles(QObject* viewport, QDropEvent& drop);
    void clearSlot(std::size_t slot, QObject* sender);
    void pasteColumns(std::size_t first);
    void refuseListAsOutput(const QString& path) const;

    std::array<QPlainTextEdit*, quorlen::kMaxColumns> memos() const;
    std::array<QCheckBox*, quorlen::kMaxColumns> useBoxes() const;
    std::array<quorlen::PanelButton*, quorlen::kMaxColumns> loadButtons() const;
    std::array<quorlen::PanelButton*, quorlen::kMaxColumns> clearButtons() const;

    RunState runState_ = RunState::Idle;
    // The window was asked to close while a run was under way; it closes
    // once the handler that ran it has returned, its error box included.
    bool closeAsked_ = false;
    // The progress text Label2 shows, unless a slot change reset it since.
    std::string progressShown_;

    std::array<std::unique_ptr<quorlen::MemoSlot>, quorlen::kMaxColumns> slots_;
    quorlen::DialogFileChooser dialogChooser_;
    quorlen::FileChooser* chooser_ = &dialogChooser_;
    quorlen::DialogChoice openChoice_;
    quorlen::DialogChoice saveChoice_;
    quorlen::DialogExportAsker dialogAsker_;
    quorlen::ExportAsker* exportAsker_ = &dialogAsker_;
    quorlen::ExportChoices exportChoices_;
    quorlen::DialogColumnChooser dialogColumnChooser_;
    quorlen::ColumnChooser* columnChooser_ = &dialogColumnChooser_;
    quorlen::ListFiles listFiles_;
    // The export under way, a child of the window: Cancel stops it.
    quorlen::ExportRun* export_ = nullptr;
    std::string decimalSeparator_ = ".";
};

// The one main window, set by start-up while it exists.
extern TForm1* Form1;
