#include "form1.h"

#include "application.h"
#include "export_filters.h"
#include "memo_tidy.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QShortcut>

// The window's building and look: its controls, their bindings and keys,
// fonts, colours and picture, and the memos following the bottom edge.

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

void TForm1::FormCreate(QObject*)
{
    runState_ = RunState::Idle;
}
