#pragma once

#include "combination_run.h"
#include "file_chooser.h"
#include "memo_slot.h"
#include "ui_form1.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class QCheckBox;
class QFileDialog;
class QLabel;
class QPlainTextEdit;

// The main window: five keyword slots (a memo and its Use box each, with a
// Load and a Clear button), the results and progress labels, GO and the logo.
// The controls come from form1.ui; the handlers below are bound to them in
// the constructor. Everything the window knows lives in its controls, plus
// Running.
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

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <typename Sender, typename Signal>
    void bind(Sender* sender, Signal signal, void (TForm1::*handler)(QObject*));
    void bindHandlers();
    void setUpDialogs();
    void usePixelFonts();
    void useDesktopColours();
    void fitPicture();
    void followBottom();
    void readDecimalSeparator();
    void setCaption(QLabel& label, const QString& text);
    static void fitWidth(QLabel& label);

    class RunHooks;
    quorlen::RunEnd runInWindow(const quorlen::RunRequest& request);
    void showProgress(std::string_view text);
    void setRunning(bool running);

    void loadSlot(std::size_t slot, QObject* sender);
    void clearSlot(std::size_t slot, QObject* sender);

    std::array<QPlainTextEdit*, quorlen::kSlotCount> memos() const;
    std::array<QCheckBox*, quorlen::kSlotCount> useBoxes() const;

    bool Running = false;
    // From the start of a run until it has returned, also while a cancelled
    // run finishes its last line.
    bool runUnderWay_ = false;
    // The window was asked to close during a run; it closes when the run ends.
    bool closeAfterRun_ = false;
    // The progress text Label2 shows, unless a slot change reset it since.
    std::string progressShown_;

    std::array<std::unique_ptr<quorlen::MemoSlot>, quorlen::kSlotCount> slots_;
    quorlen::DialogFileChooser dialogChooser_;
    quorlen::FileChooser* chooser_ = &dialogChooser_;
    quorlen::DialogChoice openChoice_;
    quorlen::DialogChoice saveChoice_;
    std::string decimalSeparator_ = ".";
};

// The one main window, set by start-up while it exists.
extern TForm1* Form1;
