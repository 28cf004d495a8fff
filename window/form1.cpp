#include "form1.h"

#include "application.h"
#include "busy_cursor.h"
#include "engine/figures/results_estimate.h"
#include "engine/live_run/combination_run.h"
#include "engine/live_run/pump_throttle.h"
#include "export_filters.h"
#include "export_run.h"
#include "file_drop.h"
#include "keyword_file.h"
#include "memo_text.h"
#include "memo_tidy.h"
#include "progress_text.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>

#include <algorithm>

TForm1* Form1 = nullptr;

namespace {

// Fonts are designed at 96 pixels per inch and pinned to those pixel sizes,
// so the fixed layout holds whatever the screen's logical resolution.
constexpr double kDesignDpi = 96.0;
// Metric-close stand-in where Verdana is not installed.
constexpr QLatin1String kFallbackFamily("DejaVu Sans");

// Where the window's outer top-left corner opens; nothing of its place is
// remembered between starts.
constexpr QPoint kOpeningPosition(197, 180);

QStringList nameFilters()
{
    return {QStringLiteral("Text files (*.txt)"), QStringLiteral("All files (*)")};
}

// Distance of the memos' bottoms from the client area's bottom.
constexpr int kFirstMemoGap = 6;
constexpr int kMemoGap = 8;

// The Clear panels' colour: the usual desktop grey for grey text, on which
// their white caption reads (5.4:1), unlike a style's pale disabled-text grey.
constexpr QColor kClearPanelColour(0x6D, 0x6D, 0x6D);

// Panel1's keys: what a click does at that moment.
QList<QKeySequence> goKeys()
{
    return {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter),
            QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Enter)};
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
{
    setupUi(this);
    usePixelFonts();
    fitPicture();
    useDesktopColours();
    for (QLabel* label : {Label1, Label2})
        fitWidth(*label);
    move(kOpeningPosition);
    setUpDialogs();

    const auto memoList = memos();
    const auto boxList = useBoxes();
    for (std::size_t k = 0; k < quorlen::kMaxColumns; ++k) {
        slots_[k] = std::make_unique<quorlen::MemoSlot>(*memoList[k], *boxList[k]);
        memoList[k]->installEventFilter(this);
        memoList[k]->viewport()->installEventFilter(this);
        new quorlen::MemoTidy(*memoList[k]); // owned by the memo
    }
    readDecimalSeparator();
    describeForAssistiveTechnology();
    Memo1->setFocus();
    bindHandlers();
    bindShortcuts();
    FormCreate(this);
}

TForm1::~TForm1() = default;

template <typename Sender, typename Signal>
void TForm1::bind(Sender* sender, Signal signal, void (TForm1::*handler)(QObject*))
{
    connect(sender, signal, this, [this, sender, handler] {
        quorlen::runGuarded([&] { (this->*handler)(sender); });
        closeIfAsked();
    });
}

void TForm1::bindHandlers()
{
    bind(Memo1, &QPlainTextEdit::textChanged, &TForm1::Memo1Change);
    bind(CheckBox1, &QCheckBox::toggled, &TForm1::Memo1Change);
    bind(Memo2, &QPlainTextEdit::textChanged, &TForm1::Memo1Change);
    bind(CheckBox2, &QCheckBox::toggled, &TForm1::Memo1Change);
    bind(Memo3, &QPlainTextEdit::textChanged, &TForm1::Memo1Change);
    bind(CheckBox3, &QCheckBox::toggled, &TForm1::Memo1Change);
    bind(Memo4, &QPlainTextEdit::textChanged, &TForm1::Memo1Change);
    bind(CheckBox4, &QCheckBox::toggled, &TForm1::Memo1Change);
    bind(Memo5, &QPlainTextEdit::textChanged, &TForm1::Memo1Change);
    bind(CheckBox5, &QCheckBox::toggled, &TForm1::Memo1Change);
    bind(Panel1, &quorlen::PanelButton::clicked, &TForm1::Button7Click);
    bind(Panel2, &quorlen::PanelButton::clicked, &TForm1::Button1Click);
    bind(Panel3, &quorlen::PanelButton::clicked, &TForm1::Button2Click);
    bind(Panel4, &quorlen::PanelButton::clicked, &TForm1::Button3Click);
    bind(Panel5, &quorlen::PanelButton::clicked, &TForm1::Button4Click);
    bind(Panel6, &quorlen::PanelButton::clicked, &TForm1::Button6Click);
    bind(Panel7, &quorlen::PanelButton::clicked, &TForm1::Button8Click);
    bind(Panel8, &quorlen::PanelButton::clicked, &TForm1::Button9Click);
    bind(Panel9, &quorlen::PanelButton::clicked, &TForm1::Button10Click);
    bind(Panel10, &quorlen::PanelButton::clicked, &TForm1::Button5Click);
    bind(Panel11, &quorlen::PanelButton::clicked, &TForm1::Button11Click);
}

// Window-wide keys, whatever has the focus; the panels still never take it.
void TForm1::bindShortcuts()
{
    const auto bindKey = [this](const QKeySequence& keys, void (TForm1::*action)()) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    for (const QKeySequence& keys : goKeys())
        bindKey(keys, &TForm1::pressGo);
    bindKey(QKeySequence(Qt::Key_Escape), &TForm1::cancelRun);
    bindKey(QKeySequence(Qt::CTRL | Qt::Key_O), &TForm1::loadFocusedColumn);
}

// Five columns look alike; a screen reader is told which one it is in.
void TForm1::describeForAssistiveTechnology()
{
    const auto memoList = memos();
    const auto boxList = useBoxes();
    const auto loads = loadButtons();
    const auto clears = clearButtons();
    for (std::size_t k = 0; k < quorlen::kMaxColumns; ++k) {
        const QString column = QString::number(k + 1);
        memoList[k]->setAccessibleName(QStringLiteral("Keywords ") + column);
        boxList[k]->setAccessibleDescription(QStringLiteral("Use column %1 in the combinations").arg(column));
        loads[k]->setAccessibleDescription(QStringLiteral("Load a keyword file into column %1").arg(column));
        clears[k]->setAccessibleDescription(QStringLiteral("Clear column %1").arg(column));
    }
    Panel1->setAccessibleDescription(
        QStringLiteral("Write every combination to a file, or cancel the run under way (%1)")
            .arg(goKeys().front().toString(QKeySequence::NativeText)));
    Label1->setAccessibleDescription(QStringLiteral("Lines a run will write"));
    Label2->setAccessibleDescription(QStringLiteral("Progress of the run"));
}

void TForm1::setUpDialogs()
{
    OpenDialog1 = new QFileDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog1->setAcceptMode(QFileDialog::AcceptOpen);
    // Any name may be typed: a missing file is reported when it is read.
    OpenDialog1->setFileMode(QFileDialog::AnyFile);
    OpenDialog1->setNameFilters(nameFilters());

    SaveDialog1 = new QFileDialog(this);
    SaveDialog1->setObjectName(QStringLiteral("SaveDialog1"));
    SaveDialog1->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog1->setFileMode(QFileDialog::AnyFile);
    SaveDialog1->setNameFilters(nameFilters() + quorlen::exportNameFilters());
    quorlen::followFilterSuffix(*SaveDialog1);
    SaveDialog1->setOption(QFileDialog::DontConfirmOverwrite);
}

void TForm1::usePixelFonts()
{
    QList<QWidget*> widgets = findChildren<QWidget*>();
    widgets.prepend(this);
    for (QWidget* widget : widgets) {
        if (!widget->testAttribute(Qt::WA_SetFont) || widget->font().pointSizeF() <= 0)
            continue;
        QFont font = widget->font();
        font.setPixelSize(qRound(font.pointSizeF() * kDesignDpi / 72.0));
        font.setFamilies({font.family(), QString(kFallbackFamily)});
        widget->setFont(font);
    }
}

void TForm1::useDesktopColours()
{
    for (QWidget* panel : clearButtons()) {
        QPalette colours = panel->palette();
        colours.setColor(QPalette::Button, kClearPanelColour);
        panel->setPalette(colours);
    }
    // The memos' frames and scroll-bar corners keep the desktop's colours
    // rather than the window's dark blue.
    const QColor desktopWindow = QApplication::palette().color(QPalette::Window);
    for (QWidget* memo : memos()) {
        QPalette colours = memo->palette();
        colours.setColor(QPalette::Window, desktopWindow);
        memo->setPalette(colours);
    }
}

void TForm1::fitPicture()
{
    // Through QIcon, so a screen of twice the density gets the logo drawn at
    // twice the size rather than enlarged.
    const QPixmap picture = QIcon(QStringLiteral(":/quorlen/logo.png")).pixmap(Image1->size());
    if (picture.isNull())
        return;
    // A larger picture is shrunk to fit with its proportions kept; a smaller
    // one stays as it is.
    const QSizeF size = picture.deviceIndependentSize();
    if (size.width() <= Image1->width() && size.height() <= Image1->height()) {
        Image1->setPixmap(picture);
        return;
    }
    QPixmap fitted = picture.scaled(Image1->size() * picture.devicePixelRatio(), Qt::KeepAspectRatio,
                                    Qt::SmoothTransformation);
    fitted.setDevicePixelRatio(picture.devicePixelRatio());
    Image1->setPixmap(fitted);
}

void TForm1::followBottom()
{
    const auto memoList = memos();
    for (QPlainTextEdit* memo : memoList) {
        const int gap = memo == Memo1 ? kFirstMemoGap : kMemoGap;
        memo->resize(memo->width(), height() - gap - memo->y());
    }
}

void TForm1::readDecimalSeparator()
{
    decimalSeparator_ = locale().decimalPoint().toStdString();
    if (decimalSeparator_.empty())
        decimalSeparator_ = ".";
}

void TForm1::setCaption(QLabel& label, const QString& text)
{
    if (label.text() == text)
        return;
    label.setText(text);
    fitWidth(label);
}

void TForm1::fitWidth(QLabel& label)
{
    // Left-aligned, as wide as its text: the right edge moves with the text.
    label.resize(label.sizeHint().width(), label.height());
}

std::array<QPlainTextEdit*, quorlen::kMaxColumns> TForm1::memos() const
{
    return {Memo1, Memo2, Memo3, Memo4, Memo5};
}

std::array<QCheckBox*, quorlen::kMaxColumns> TForm1::useBoxes() const
{
    return {CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5};
}

std::array<quorlen::PanelButton*, quorlen::kMaxColumns> TForm1::loadButtons() const
{
    return {Panel2, Panel3, Panel4, Panel5, Panel10};
}

std::array<quorlen::PanelButton*, quorlen::kMaxColumns> TForm1::clearButtons() const
{
    return {Panel6, Panel7, Panel8, Panel9, Panel11};
}

void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        readDecimalSeparator();
    QWidget::changeEvent(event);
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    followBottom();
    QWidget::resizeEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (dropFiles(watched, *static_cast<QDropEvent*>(event)))
            return true;
        break;
    default:
        break;
    }
    // Shift+Enter would put a line separator inside the line, which looks
    // like a new line but is not one; in a keyword list it is Enter.
    if (event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent*>(event)->matches(QKeySequence::InsertLineSeparator)) {
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(watched, &enter);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::loadSlot(std::size_t slot, QObject* sender)
{
    if (const auto path = quorlen::chooseFile(*chooser_, *OpenDialog1, openChoice_))
        loadFile(slot, *path);
    Memo1Change(sender);
}

void TForm1::loadFile(std::size_t slot, const QString& path)
{
    const quorlen::BusyCursor busy;
    quorlen::replaceMemoText(*memos()[slot], quorlen::readKeywordFile(path));
    useBoxes()[slot]->setChecked(true);
}

// Files dropped on a memo load as its Load button does, one a column from
// there to the right. Returns false for a drag of anything else, which the
// text widget takes as usual.
bool TForm1::dropFiles(QObject* viewport, QDropEvent& drop)
{
    const auto memoList = memos();
    const auto memo = std::find_if(memoList.begin(), memoList.end(),
                                   [viewport](QPlainTextEdit* m) { return m->viewport() == viewport; });
    if (memo == memoList.end())
        return false;
    const QStringList paths = quorlen::droppedFiles(*drop.mimeData());
    if (paths.isEmpty())
        return false;
    drop.acceptProposedAction();
    if (drop.type() != QEvent::Drop)
        return true;

    const auto first = static_cast<std::size_t>(memo - memoList.begin());
    const auto fitting = std::min(static_cast<std::size_t>(paths.size()), quorlen::kMaxColumns - first);
    quorlen::runGuarded([&] {
        for (std::size_t i = 0; i < fitting; ++i) {
            loadFile(first + i, paths[static_cast<qsizetype>(i)]);
            Memo1Change(memoList[first + i]);
        }
        const QStringList left = paths.sliced(static_cast<qsizetype>(fitting));
        if (!left.isEmpty())
            throw quorlen::KeywordFileError("No column left for " + left.join(QStringLiteral(", ")).toStdString());
    });
    return true;
}

void TForm1::clearSlot(std::size_t slot, QObject* sender)
{
    quorlen::replaceMemoText(*memos()[slot], QString());
    Memo1Change(sender);
}

void TForm1::Button1Click(QObject* Sender) { loadSlot(0, Sender); }
void TForm1::Button2Click(QObject* Sender) { loadSlot(1, Sender); }
void TForm1::Button3Click(QObject* Sender) { loadSlot(2, Sender); }
void TForm1::Button4Click(QObject* Sender) { loadSlot(3, Sender); }
void TForm1::Button5Click(QObject* Sender) { loadSlot(4, Sender); }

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

void TForm1::Button6Click(QObject* Sender) { clearSlot(0, Sender); }
void TForm1::Button8Click(QObject* Sender) { clearSlot(1, Sender); }
void TForm1::Button9Click(QObject* Sender) { clearSlot(2, Sender); }
void TForm1::Button10Click(QObject* Sender) { clearSlot(3, Sender); }
void TForm1::Button11Click(QObject* Sender) { clearSlot(4, Sender); }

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
// export's own; Cancel, close and failures end it as they end a run. False
// when the export dialog was cancelled.
bool TForm1::startExport(quorlen::FileFormat format, const QString& path, const quorlen::SlotRefs& slots)
{
    auto rows = quorlen::askForRows(*exportAsker_, format, slots, path, exportChoices_, this);
    if (!rows)
        return false;
    setRunState(RunState::Running);
    try {
        export_ = new quorlen::ExportRun(std::move(rows), QFile::encodeName(path).toStdString(),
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
    export_->deleteLater();
    export_ = nullptr;
    setRunState(RunState::Idle);
    if (!failure.empty()) {
        showNoProgress();
        quorlen::showErrorBox(QString::fromUtf8(failure.data(), static_cast<qsizetype>(failure.size())));
    }
    closeIfAsked();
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

// The column whose memo or Use box has the focus; column 1 otherwise.
void TForm1::loadFocusedColumn()
{
    const QWidget* focus = focusWidget();
    const auto memoList = memos();
    const auto boxList = useBoxes();
    std::size_t column = 0;
    for (std::size_t k = 0; k < quorlen::kMaxColumns; ++k) {
        if (focus == memoList[k] || focus == boxList[k])
            column = k;
    }
    loadButtons()[column]->click();
}

void TForm1::Memo1Change(QObject*)
{
    quorlen::SlotCounts counts{};
    for (std::size_t k = 0; k < counts.size(); ++k)
        counts[k] = quorlen::effectiveCount(*slots_[k]);
    setCaption(*Label1, QString::fromStdString(quorlen::resultsCaption(counts, decimalSeparator_)));
    setCaption(*Label2, QStringLiteral("Done: 0%"));
    progressShown_.clear();
}

void TForm1::FormCreate(QObject*)
{
    runState_ = RunState::Idle;
}
