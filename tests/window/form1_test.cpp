#include "form1.h"

#include "application.h"
#include "keyword_file.h"
#include "memo_slot.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

#include <optional>
#include <string>
#include <vector>

using namespace std::string_literals;
using Lines = std::vector<std::string>;
using quorlen::test::StubChooser;

Q_DECLARE_METATYPE(Lines)

class Form1Test : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void startState();
    void geometry_data();
    void geometry();
    void colours_data();
    void colours();
    void fonts_data();
    void fonts();
    void memosAndDialogs();
    void tabOrderCycles();
    void memosFollowTheBottom_data();
    void memosFollowTheBottom();

    void estimate_data();
    void estimate();
    void estimateFollowsTyping();
    void estimateFollowsTheUseBoxes();
    void commaLocale();
    void shiftEnterStartsANewLine();

    void buttonsServeTheirSlots_data();
    void buttonsServeTheirSlots();
    void load_data();
    void load();
    void loadingTheSameTextChangesNothing();
    void loadIntoATickedSlotFiresNoClick();
    void cancelledLoad();
    void loadFailures_data();
    void loadFailures();
    void waitCursorWhileLoading();
    void openDialogRemembersFileAndFilter();
    void loadAndClearAreOneUndoStep();
    void clearKeepsTheUseBox();
    void everyByteReachesTheSlot();
    void realOpenDialog();

private:
    TForm1& form() { return *form_; }
    QString path(const QString& name) const { return dir_->filePath(name); }
    QString file(const QString& name, std::string_view bytes) const;
    // Clicks the Load button of slot (0..4), answering the dialog with path.
    void loadThrough(int slot, const std::optional<QString>& path);
    QPlainTextEdit* memo(int slot) const;
    QCheckBox* useBox(int slot) const;
    static Lines slotLines(QPlainTextEdit& memo, QCheckBox& box);

    std::optional<QTemporaryDir> dir_;
    std::optional<StubChooser> chooser_;
    std::optional<TForm1> form_;
};

void Form1Test::init()
{
    dir_.emplace();
    QVERIFY(dir_->isValid());
    chooser_.emplace();
    form_.emplace();
    form_->setFileChooser(*chooser_);
}

void Form1Test::cleanup()
{
    form_.reset();
    QVERIFY2(chooser_->answers.empty(), "a dialog the test expected did not open");
    chooser_.reset();
    dir_.reset();
}

QString Form1Test::file(const QString& name, std::string_view bytes) const
{
    quorlen::test::writeBytes(path(name), bytes);
    return path(name);
}

QPlainTextEdit* Form1Test::memo(int slot) const
{
    return std::array{form_->Memo1, form_->Memo2, form_->Memo3, form_->Memo4, form_->Memo5}.at(
        static_cast<std::size_t>(slot));
}

QCheckBox* Form1Test::useBox(int slot) const
{
    return std::array{form_->CheckBox1, form_->CheckBox2, form_->CheckBox3, form_->CheckBox4, form_->CheckBox5}.at(
        static_cast<std::size_t>(slot));
}

void Form1Test::loadThrough(int slot, const std::optional<QString>& chosen)
{
    chooser_->answers.push_back({chosen, {}});
    QWidget* panel = std::array<QWidget*, 5>{form_->Panel2, form_->Panel3, form_->Panel4, form_->Panel5,
                                             form_->Panel10}
                         .at(static_cast<std::size_t>(slot));
    QTest::mouseClick(panel, Qt::LeftButton);
}

Lines Form1Test::slotLines(QPlainTextEdit& memo, QCheckBox& box)
{
    const quorlen::MemoSlot slot(memo, box);
    Lines lines;
    for (std::int32_t i = 0; i < slot.lineCount(); ++i)
        lines.emplace_back(slot.line(i));
    return lines;
}

// ---- the window as it opens ------------------------------------------------

void Form1Test::startState()
{
    QCOMPARE(form().objectName(), QStringLiteral("Form1"));
    QCOMPARE(form().windowTitle(), QStringLiteral("Tarnwick Quorlen"));
    QCOMPARE(form().pos(), QPoint(197, 180));
    QCOMPARE(form().size(), QSize(842, 465));
    QCOMPARE(form().minimumSize(), QSize(842, 190));
    QCOMPARE(form().maximumWidth(), 842);
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 1"));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%"));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    for (int k = 0; k < 5; ++k) {
        QVERIFY(memo(k)->document()->isEmpty());
        QCOMPARE(useBox(k)->isChecked(), k < 2);
        QCOMPARE(useBox(k)->text(), QStringLiteral("Use"));
        QVERIFY(!useBox(k)->isTristate());
    }
    QVERIFY(!form().Image1->pixmap().isNull());
    QCOMPARE(form().Image1->pixmap().size(), QSize(120, 29));

    form().show();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    QCOMPARE(QApplication::focusWidget(), form().Memo1);
}

void Form1Test::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("caption");

    QTest::newRow("Image1") << "Image1" << QRect(704, 16, 120, 29) << QString();
    QTest::newRow("Panel1") << "Panel1" << QRect(8, 8, 72, 49) << "GO";
    const int columns[] = {8, 176, 344, 512, 680};
    const char* loads[] = {"Panel2", "Panel3", "Panel4", "Panel5", "Panel10"};
    const char* clears[] = {"Panel6", "Panel7", "Panel8", "Panel9", "Panel11"};
    for (int k = 0; k < 5; ++k) {
        const int x = columns[k];
        const QString n = QString::number(k + 1);
        QTest::addRow("Memo%d", k + 1) << "Memo" + n << QRect(x, 96, 153, k == 0 ? 363 : 361) << QString();
        QTest::addRow("CheckBox%d", k + 1) << "CheckBox" + n << QRect(x + 112, 64, 41, 25) << "Use";
        QTest::newRow(loads[k]) << loads[k] << QRect(x, 64, 49, 25) << "Load...";
        QTest::newRow(clears[k]) << clears[k] << QRect(x + 56, 64, 48, 25) << "Clear";
    }
}

void Form1Test::geometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(QString, caption);
    auto* widget = form().findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), rect);
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        QCOMPARE(button->text(), caption);
    // Panels are reached by the mouse only.
    if (name.startsWith(QLatin1String("Panel")))
        QCOMPARE(widget->focusPolicy(), Qt::NoFocus);
}

void Form1Test::colours_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::addColumn<QColor>("colour");

    const QColor orange(0xF0, 0x7E, 0x17);
    const QColor white(Qt::white);
    QTest::newRow("window") << "Form1" << QPalette::Window << QColor(0x2C, 0x3E, 0x50);
    QTest::newRow("GO") << "Panel1" << QPalette::Button << orange;
    QTest::newRow("GO caption") << "Panel1" << QPalette::ButtonText
                                << QApplication::palette().color(QPalette::ButtonText);
    QTest::newRow("labels") << "Label1" << QPalette::WindowText << orange;
    QTest::newRow("progress label") << "Label2" << QPalette::WindowText << orange;
    // The usual desktop grey for grey text, not a style's pale one: the
    // white caption must stay readable.
    const QColor greyText(0x6D, 0x6D, 0x6D);
    for (int k = 1; k <= 5; ++k) {
        QTest::addRow("Memo%d", k) << QString("Memo%1").arg(k) << QPalette::Base << QColor(0xBD, 0xC3, 0xC7);
        QTest::addRow("CheckBox%d", k) << QString("CheckBox%1").arg(k) << QPalette::WindowText << white;
    }
    for (const char* load : {"Panel2", "Panel3", "Panel4", "Panel5", "Panel10"}) {
        QTest::addRow("%s", load) << load << QPalette::Button << QColor(0x29, 0x80, 0xB9);
        QTest::addRow("%s caption", load) << load << QPalette::ButtonText << white;
    }
    for (const char* clear : {"Panel6", "Panel7", "Panel8", "Panel9", "Panel11"}) {
        QTest::addRow("%s", clear) << clear << QPalette::Button << greyText;
        QTest::addRow("%s caption", clear) << clear << QPalette::ButtonText << white;
    }
}

void Form1Test::colours()
{
    QFETCH(QString, name);
    QFETCH(QPalette::ColorRole, role);
    QFETCH(QColor, colour);
    auto* widget = name == form().objectName() ? &form() : form().findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->palette().color(QPalette::Active, role), colour);
    QCOMPARE(widget->palette().color(QPalette::Inactive, role), colour);
}

void Form1Test::fonts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");

    QTest::newRow("window") << "Form1" << 11 << false;
    QTest::newRow("GO") << "Panel1" << 20 << false;
    QTest::newRow("Label1") << "Label1" << 13 << true;
    QTest::newRow("Label2") << "Label2" << 13 << true;
    for (const char* name : {"Memo1", "Memo5", "CheckBox1", "CheckBox5", "Panel2", "Panel11"})
        QTest::newRow(name) << name << 11 << false;
}

void Form1Test::fonts()
{
    QFETCH(QString, name);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    auto* widget = name == form().objectName() ? &form() : form().findChild<QWidget*>(name);
    QVERIFY(widget);
    const QFont font = widget->font();
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(font.bold(), bold);
    QCOMPARE(font.families(), (QStringList{"Verdana", "DejaVu Sans"}));
}

void Form1Test::memosAndDialogs()
{
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(memo(k)->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo(k)->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo(k)->lineWrapMode(), QPlainTextEdit::NoWrap);
        QVERIFY(memo(k)->tabChangesFocus());
    }
    const QStringList filters{"Text files (*.txt)", "All files (*)"};
    QFileDialog* open = form().OpenDialog1;
    QCOMPARE(open->parent(), &form());
    QCOMPARE(open->acceptMode(), QFileDialog::AcceptOpen);
    QCOMPARE(open->fileMode(), QFileDialog::AnyFile);
    QCOMPARE(open->nameFilters(), filters);
    QCOMPARE(open->selectedNameFilter(), filters.front());
    QVERIFY(open->defaultSuffix().isEmpty());

    QFileDialog* save = form().SaveDialog1;
    QCOMPARE(save->parent(), &form());
    QCOMPARE(save->acceptMode(), QFileDialog::AcceptSave);
    QCOMPARE(save->fileMode(), QFileDialog::AnyFile);
    // The run's two entries first, then the exports'.
    QCOMPARE(save->nameFilters().mid(0, 2), filters);
    QCOMPARE(save->nameFilters().size(), 5);
    QCOMPARE(save->selectedNameFilter(), filters.front());
    QCOMPARE(save->defaultSuffix(), QStringLiteral("txt"));
    QVERIFY(save->testOption(QFileDialog::DontConfirmOverwrite));
}

void Form1Test::tabOrderCycles()
{
    form().show();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    const QList<QWidget*> order{form().Memo1, form().CheckBox1, form().Memo2, form().CheckBox2,
                                form().Memo3, form().CheckBox3, form().Memo4, form().CheckBox4,
                                form().Memo5, form().CheckBox5, form().Memo1};
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
    for (qsizetype i = order.size() - 2; i >= 0; --i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), order[i]);
    }
}

void Form1Test::memosFollowTheBottom_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("expectedHeight");
    QTest::newRow("taller") << 700 << 700;
    QTest::newRow("shorter") << 300 << 300;
    QTest::newRow("below the minimum") << 100 << 190;
}

void Form1Test::memosFollowTheBottom()
{
    QFETCH(int, height);
    QFETCH(int, expectedHeight);
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    const QRect panel = form().Panel1->geometry();
    const QRect label = form().Label1->geometry();
    form().resize(1000, height);
    QTRY_COMPARE(form().height(), expectedHeight);
    QCOMPARE(form().width(), 842);
    QCOMPARE(form().Memo1->geometry(), QRect(8, 96, 153, expectedHeight - 6 - 96));
    for (int k = 1; k < 5; ++k)
        QCOMPARE(memo(k)->geometry(), QRect(8 + 168 * k, 96, 153, expectedHeight - 8 - 96));
    QCOMPARE(form().Panel1->geometry(), panel);
    QCOMPARE(form().Label1->geometry(), label);
}

// ---- the live estimate ----------------------------------------------------

void Form1Test::estimate_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<bool>>("ticks");
    QTest::addColumn<QString>("caption");

    const auto lines = [](int n) {
        QString text;
        for (int i = 0; i < n; ++i)
            text += QStringLiteral("k%1\n").arg(i);
        return text;
    };
    QTest::newRow("all unticked, memos not read")
        << QStringList{"a\nb", "a\nb", "a\nb", "a", "a"} << QList<bool>{false, false, false, false, false}
        << "Results: 1";
    QTest::newRow("only empty slots ticked")
        << QStringList{"", "", "", "", ""} << QList<bool>{true, true, true, true, true} << "Results: 1";
    QTest::newRow("3 by 4") << QStringList{"a\nb\nc", "w\nx\ny\nz", "", "", ""}
                            << QList<bool>{true, true, false, false, false} << "Results: 12";
    QTest::newRow("empty last line not counted") << QStringList{"a\nb\n", "", "", "", ""}
                                                 << QList<bool>{true, false, false, false, false} << "Results: 2";
    QTest::newRow("empty lines inside count") << QStringList{"a\n\n\nb", "", "", "", ""}
                                              << QList<bool>{true, false, false, false, false} << "Results: 4";
    QTest::newRow("unticked slot counts 1") << QStringList{"a\nb", "a\nb\nc", "", "", ""}
                                            << QList<bool>{true, false, false, false, false} << "Results: 2";
    QTest::newRow("slot 5 alone") << QStringList{"", "", "", "", "a\nb\nc\nd\ne"}
                                  << QList<bool>{false, false, false, false, true} << "Results: 5";
    QTest::newRow("beyond 32 bits") << QStringList{lines(46341), lines(46341), "", "", ""}
                                    << QList<bool>{true, true, false, false, false} << "Results: 2.1e9";
}

void Form1Test::estimate()
{
    QFETCH(QStringList, texts);
    QFETCH(QList<bool>, ticks);
    QFETCH(QString, caption);
    for (int k = 0; k < 5; ++k) {
        useBox(k)->setChecked(ticks[k]);
        memo(k)->setPlainText(texts[k]);
    }
    QCOMPARE(form().Label1->text(), caption);
    QCOMPARE(form().Label1->width(), form().Label1->sizeHint().width());
}

void Form1Test::estimateFollowsTyping()
{
    form().show();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    form().Label2->setText(QStringLiteral("Done: 42%"));
    QTest::keyClicks(form().Memo1, QStringLiteral("red"));
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 1"));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%"));
    QTest::keyClick(form().Memo1, Qt::Key_Return);
    QTest::keyClicks(form().Memo1, QStringLiteral("gr"));
    QTest::sendKeyEvent(QTest::Click, form().Memo1, Qt::Key_Udiaeresis, QStringLiteral(u"\u00FC"), {});
    QTest::keyClicks(form().Memo1, QStringLiteral("n"));
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 2"));
    QTest::keyClicks(form().Memo2, QStringLiteral("car"));
    QTest::keyClick(form().Memo2, Qt::Key_Return);
    QTest::keyClicks(form().Memo2, QStringLiteral("bike"));
    QTest::keyClick(form().Memo2, Qt::Key_Return);
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 4"));
    // Typed text reaches the run as UTF-8.
    QCOMPARE(slotLines(*form().Memo1, *form().CheckBox1), (Lines{"red", "gr\xC3\xBCn"}));
}

void Form1Test::estimateFollowsTheUseBoxes()
{
    form().show();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    form().Memo1->setPlainText(QStringLiteral("a\nb"));
    form().Memo3->setPlainText(QStringLiteral("x\ny\nz"));
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 2"));

    form().Label2->setText(QStringLiteral("Done: 100%"));
    QTest::mouseClick(form().CheckBox3, Qt::LeftButton);
    QVERIFY(form().CheckBox3->isChecked());
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 6"));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%"));

    // Space toggles the focused box like a click.
    form().CheckBox1->setFocus();
    QTest::keyClick(form().CheckBox1, Qt::Key_Space);
    QVERIFY(!form().CheckBox1->isChecked());
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 3"));

    // Unticking the slot that made the product too large brings the exact
    // form back at once.
    QString many;
    for (int i = 0; i < 46341; ++i)
        many += QStringLiteral("k\n");
    form().Memo4->setPlainText(many);
    form().Memo5->setPlainText(many);
    form().CheckBox4->setChecked(true);
    form().CheckBox5->setChecked(true);
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 6.4e9"));
    QTest::mouseClick(form().CheckBox5, Qt::LeftButton);
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 139023"));
}

void Form1Test::commaLocale()
{
    QString many;
    for (int i = 0; i < 46341; ++i)
        many += QStringLiteral("k\n");
    form().setLocale(QLocale(QLocale::German, QLocale::Germany));
    form().Memo1->setPlainText(many);
    form().Memo2->setPlainText(many);
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 2,1e9"));

    form().setLocale(QLocale::c());
    form().Memo1->appendPlainText(QStringLiteral("k"));
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 2.1e9"));
}

void Form1Test::shiftEnterStartsANewLine()
{
    form().show();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    QTest::keyClicks(form().Memo1, QStringLiteral("a"));
    QTest::keyClick(form().Memo1, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(form().Memo1, QStringLiteral("b"));
    QCOMPARE(slotLines(*form().Memo1, *form().CheckBox1), (Lines{"a", "b"}));
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 2"));
}

// ---- Load and Clear -------------------------------------------------------

void Form1Test::buttonsServeTheirSlots_data()
{
    QTest::addColumn<int>("slot");
    for (int k = 0; k < 5; ++k)
        QTest::addRow("slot %d", k + 1) << k;
}

void Form1Test::buttonsServeTheirSlots()
{
    QFETCH(int, slot);
    loadThrough(slot, file(QStringLiteral("k.txt"), "a\r\nb\r\n"));
    for (int k = 0; k < 5; ++k) {
        QCOMPARE(memo(k)->toPlainText(), k == slot ? QStringLiteral("a\nb\n") : QString());
        QCOMPARE(useBox(k)->isChecked(), k < 2 || k == slot);
    }
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 2"));

    QWidget* clear = std::array<QWidget*, 5>{form().Panel6, form().Panel7, form().Panel8, form().Panel9,
                                             form().Panel11}
                         .at(static_cast<std::size_t>(slot));
    QTest::mouseClick(clear, Qt::LeftButton);
    QVERIFY(memo(slot)->document()->isEmpty());
    QVERIFY(useBox(slot)->isChecked());
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 1"));
}

void Form1Test::load_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<Lines>("lines");

    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\n") << Lines{"a", "b", "c"};
    QTest::newRow("LF") << QByteArray("a\nb\nc\n") << Lines{"a", "b", "c"};
    QTest::newRow("CR") << QByteArray("a\rb\rc\r") << Lines{"a", "b", "c"};
    QTest::newRow("last line without break") << QByteArray("a\r\nb\r\nc") << Lines{"a", "b", "c"};
    QTest::newRow("two final breaks") << QByteArray("a\r\nb\r\n\r\n") << Lines{"a", "b", ""};
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" "a\r\nb") << Lines{"\xEF\xBB\xBF" "a", "b"};
    QTest::newRow("NUL ends the text") << QByteArray("a\r\nb\0c\r\nd", 9) << Lines{"a", "b"};
    QTest::newRow("empty file") << QByteArray() << Lines{};
    QTest::newRow("line of 5000 bytes") << QByteArray(5000, 'x') << Lines{std::string(5000, 'x')};
}

void Form1Test::load()
{
    QFETCH(QByteArray, bytes);
    QFETCH(Lines, lines);
    form().Memo3->setPlainText(QStringLiteral("old\ntext"));
    QSignalSpy changes(form().Memo3, &QPlainTextEdit::textChanged);
    QSignalSpy ticks(form().CheckBox3, &QCheckBox::toggled);

    loadThrough(2, file(QStringLiteral("k.txt"), bytes.toStdString()));

    QCOMPARE(slotLines(*form().Memo3, *form().CheckBox3), lines);
    QVERIFY(form().CheckBox3->isChecked());
    QCOMPARE(changes.count(), 1);
    QCOMPARE(ticks.count(), 1);
    const auto count = std::max<std::size_t>(lines.size(), 1);
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: %1").arg(count));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%"));
}

void Form1Test::loadingTheSameTextChangesNothing()
{
    const QString keywords = file(QStringLiteral("k.txt"), "a\r\nb\r\n");
    loadThrough(0, keywords);
    QSignalSpy changes(form().Memo1, &QPlainTextEdit::textChanged);
    form().Label2->setText(QStringLiteral("Done: 12%"));
    loadThrough(0, keywords);
    QCOMPARE(changes.count(), 0);
    // The handler's own last step still runs the estimate.
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%"));
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 2"));
}

void Form1Test::loadIntoATickedSlotFiresNoClick()
{
    QSignalSpy ticks(form().CheckBox2, &QCheckBox::toggled);
    loadThrough(1, file(QStringLiteral("k.txt"), "a\nb\nc\n"));
    QCOMPARE(ticks.count(), 0);
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 3"));
}

void Form1Test::cancelledLoad()
{
    form().Memo4->setPlainText(QStringLiteral("keep"));
    form().Label2->setText(QStringLiteral("Done: 50%"));
    QSignalSpy changes(form().Memo4, &QPlainTextEdit::textChanged);
    loadThrough(3, std::nullopt);
    QCOMPARE(form().Memo4->toPlainText(), QStringLiteral("keep"));
    QVERIFY(!form().CheckBox4->isChecked());
    QCOMPARE(changes.count(), 0);
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 1"));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%"));
}

void Form1Test::loadFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing file") << "missing.txt" << QByteArray() << "Cannot open file %1.";
    QTest::newRow("folder") << "folder" << QByteArray() << "Cannot open file %1.";
    QTest::newRow("line beyond capacity")
        << "huge.txt" << QByteArray(static_cast<qsizetype>(quorlen::MemoCapacity{}.lineBytes) + 1, 'x')
        << "Text exceeds memo capacity.";
}

void Form1Test::loadFailures()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder")));
    if (!bytes.isEmpty())
        file(name, bytes.toStdString());
    form().Memo3->setPlainText(QStringLiteral("keep"));
    form().Label2->setText(QStringLiteral("Done: 7%"));

    quorlen::test::ErrorBoxCatcher catcher;
    loadThrough(2, path(name));

    QCOMPARE(catcher.boxes.size(), 1u);
    QCOMPARE(catcher.boxes.front().title, QStringLiteral("Quorlen"));
    QCOMPARE(catcher.boxes.front().icon, QMessageBox::Critical);
    QCOMPARE(catcher.boxes.front().text, message.contains(QLatin1String("%1")) ? message.arg(path(name)) : message);
    // The rest of the handler did not run.
    QCOMPARE(form().Memo3->toPlainText(), QStringLiteral("keep"));
    QVERIFY(!form().CheckBox3->isChecked());
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 7%"));
    QVERIFY(!QGuiApplication::overrideCursor());

    // The window goes on.
    loadThrough(2, file(QStringLiteral("k.txt"), "a\nb\n"));
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 2"));
}

void Form1Test::waitCursorWhileLoading()
{
    std::optional<Qt::CursorShape> whileLaidIn;
    connect(form().Memo1, &QPlainTextEdit::textChanged, this, [&] {
        if (const QCursor* cursor = QGuiApplication::overrideCursor())
            whileLaidIn = cursor->shape();
    });
    loadThrough(0, file(QStringLiteral("k.txt"), "a\nb\n"));
    QCOMPARE(whileLaidIn, std::optional(Qt::WaitCursor));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void Form1Test::openDialogRemembersFileAndFilter()
{
    const QString first = file(QStringLiteral("first.txt"), "a\n");
    chooser_->answers = {{first, QStringLiteral("All files (*)")},
                         {std::nullopt, QStringLiteral("Text files (*.txt)")},
                         {std::nullopt, {}}};
    QTest::mouseClick(form().Panel2, Qt::LeftButton);
    QTest::mouseClick(form().Panel5, Qt::LeftButton);
    QTest::mouseClick(form().Panel10, Qt::LeftButton);

    QCOMPARE(chooser_->showings.size(), 3u);
    QCOMPARE(chooser_->showings[0].nameFilter, QStringLiteral("Text files (*.txt)"));
    for (std::size_t i : {1u, 2u}) {
        const auto& showing = chooser_->showings[i];
        QCOMPARE(showing.dialog, QStringLiteral("OpenDialog1"));
        QCOMPARE(showing.selected, QStringList{first});
        // A cancelled showing leaves no trace on the next.
        QCOMPARE(showing.nameFilter, QStringLiteral("All files (*)"));
    }
}

void Form1Test::loadAndClearAreOneUndoStep()
{
    form().Memo1->setPlainText(QStringLiteral("typed"));
    loadThrough(0, file(QStringLiteral("k.txt"), "a\nb\nc\n"));
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 3"));

    form().Memo1->undo();
    QCOMPARE(form().Memo1->toPlainText(), QStringLiteral("typed"));
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 1"));
    form().Memo1->redo();
    QCOMPARE(form().Memo1->toPlainText(), QStringLiteral("a\nb\nc\n"));

    QTest::mouseClick(form().Panel6, Qt::LeftButton);
    QVERIFY(form().Memo1->document()->isEmpty());
    form().Memo1->undo();
    QCOMPARE(form().Memo1->toPlainText(), QStringLiteral("a\nb\nc\n"));
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 3"));
}

void Form1Test::clearKeepsTheUseBox()
{
    form().Memo2->setPlainText(QStringLiteral("a\nb\nc"));
    form().Memo3->setPlainText(QStringLiteral("x\ny"));
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 3"));
    form().Label2->setText(QStringLiteral("Done: 5%"));

    QTest::mouseClick(form().Panel7, Qt::LeftButton);
    QVERIFY(form().Memo2->document()->isEmpty());
    QVERIFY(form().CheckBox2->isChecked());
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 1"));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%"));

    // Clearing an unticked slot leaves it unticked.
    QTest::mouseClick(form().Panel8, Qt::LeftButton);
    QVERIFY(form().Memo3->document()->isEmpty());
    QVERIFY(!form().CheckBox3->isChecked());
}

// Every byte a file can hold, and every sequence the text widget would take
// for something else, reaches the run as it was in the file.
void Form1Test::everyByteReachesTheSlot()
{
    std::string bytes;
    for (int b = 1; b < 256; ++b)
        bytes += static_cast<char>(b);
    const Lines specials{
        "\xE2\x80\xA8",          // U+2028 line separator
        "a\xE2\x80\xA9" "b",     // U+2029 paragraph separator
        "\xEF\xBB\xBF",          // U+FEFF
        "\xEF\xB7\x90\xEF\xB7\x91\xEF\xB7\xAF",  // U+FDD0, U+FDD1, U+FDEF
        "\xEF\xBF\xBC",          // U+FFFC
        "\xC2\xA0",              // U+00A0
        "\xED\xA0\x80\xED\xB3\xBF",  // encoded surrogates
        "\xC0\x80\xF5\x80\x80\x80",  // overlong NUL, beyond Unicode
        "caf\xC3\xA9 \xF0\x9F\x98\x80",  // valid text among them
    };
    for (const std::string& line : specials)
        bytes += "\r\n" + line;

    loadThrough(0, file(QStringLiteral("all.bin"), bytes));

    std::string low, mid, high;
    for (int b = 1; b < 10; ++b)
        low += static_cast<char>(b);
    mid = "\x0B\x0C";
    for (int b = 14; b < 256; ++b)
        high += static_cast<char>(b);
    Lines expected{low, mid, high};
    expected.insert(expected.end(), specials.begin(), specials.end());
    QCOMPARE(slotLines(*form().Memo1, *form().CheckBox1), expected);
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: %1").arg(expected.size()));
}

// The one test that goes through the real file dialog.
void Form1Test::realOpenDialog()
{
    quorlen::DialogFileChooser real;
    form().setFileChooser(real);
    const QString keywords = file(QStringLiteral("real.txt"), "one\ntwo\n");
    form().show();
    QVERIFY(QTest::qWaitForWindowActive(&form()));

    // Answered again on the next tick should Return not close the dialog.
    quorlen::test::RealDialogDriver driver([&](QFileDialog&, QLineEdit& name) {
        name.setText(keywords);
        QTest::keyClick(&name, Qt::Key_Return);
    });
    QTest::mouseClick(form().Panel4, Qt::LeftButton);

    QVERIFY(!driver.unexpectedBox);
    QCOMPARE(driver.showings.size(), std::size_t{1});
    QCOMPARE(driver.showings.front().dialog, QStringLiteral("OpenDialog1"));
    QCOMPARE(form().Memo3->toPlainText(), QStringLiteral("one\ntwo\n"));
    QVERIFY(form().CheckBox3->isChecked());
}

QUORLEN_TEST_MAIN(Form1Test)
#include "form1_test.moc"
