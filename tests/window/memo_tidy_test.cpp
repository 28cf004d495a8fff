// The tidy entries of a column's context menu: what each does to the real
// memo, its undo step, the results label and the tooltip that follow, and
// that the menu opens from the mouse and the keyboard.

#include "form1.h"

#include "ansi_text.h"
#include "application.h"
#include "engine/lists/keyword_lines.h"
#include "engine/lists/tidy_rules.h"
#include "keyword_file.h"
#include "memo_slot.h"
#include "memo_tidy.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QToolTip>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using quorlen::MemoTidyAction;

Q_DECLARE_METATYPE(quorlen::MemoTidyAction)

class MemoTidyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void actionChangesTheMemo_data();
    void actionChangesTheMemo();
    void nothingToChangeIsNoEdit_data();
    void nothingToChangeIsNoEdit();
    void sortFollowsTheLocale_data();
    void sortFollowsTheLocale();
    void tooltipLastsUntilTheNextEdit();
    void menuOpensAfterTheStandardEntries_data();
    void menuOpensAfterTheStandardEntries();
    void windowTidiesAsTheEngine();

private:
    TForm1& form() { return *form_; }
    QPlainTextEdit& memo() { return *form_->Memo2; }
    QAction& action(MemoTidyAction which) { return quorlen::MemoTidy::of(memo())->action(which); }

    std::optional<quorlen::test::StubChooser> chooser_;
    std::optional<TForm1> form_;
};

namespace {

// An entry's caption as shown, without its mnemonic mark and shortcut.
QString caption(const QAction& action)
{
    return action.text().section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&'));
}

// Runs look on the popup menu once it is open, then closes it unless look
// did.
class MenuCatcher final : public QObject {
public:
    explicit MenuCatcher(std::function<void(QMenu&)> look) : look_(std::move(look))
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !menu->isVisible() || seen)
                return;
            seen = true;
            look_(*menu);
            if (menu->isVisible())
                menu->close();
        });
        timer_.start(5);
    }
    bool seen = false;

private:
    std::function<void(QMenu&)> look_;
    QTimer timer_;
};

} // namespace

void MemoTidyTest::init()
{
    chooser_.emplace();
    form_.emplace();
    form_->setFileChooser(*chooser_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    form().CheckBox2->setChecked(true);
}

void MemoTidyTest::cleanup()
{
    form_.reset();
    chooser_.reset();
}

void MemoTidyTest::actionChangesTheMemo_data()
{
    QTest::addColumn<MemoTidyAction>("which");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("summary");

    QTest::newRow("trim ends and inner runs") << MemoTidyAction::Trim << QStringLiteral("  red  car \n\tblue\ngreen\n")
                                              << QStringLiteral("red car\nblue\ngreen\n")
                                              << QStringLiteral("2 lines trimmed");
    QTest::newRow("trim one line") << MemoTidyAction::Trim << QStringLiteral("a\n b") << QStringLiteral("a\nb")
                                   << QStringLiteral("1 line trimmed");
    // A blank last line trimmed to nothing stays a line: it gets a break.
    QTest::newRow("trimmed blank last line stays a line")
        << MemoTidyAction::Trim << QStringLiteral("a\n  ") << QStringLiteral("a\n\n") << QStringLiteral("1 line trimmed");
    QTest::newRow("lower Turkish and French") << MemoTidyAction::Lower << QStringLiteral(u"İSTANBUL\nÉCOLE\nparis")
                                              << QStringLiteral(u"istanbul\nécole\nparis")
                                              << QStringLiteral("2 lines changed to lower case");
    QTest::newRow("lower keeps bytes that are not UTF-8")
        << MemoTidyAction::Lower << quorlen::textFromBytes("AB\xFF\xC3(Z\n") << quorlen::textFromBytes("ab\xFF\xC3(z\n")
        << QStringLiteral("1 line changed to lower case");
    QTest::newRow("duplicates, one empty line kept") << MemoTidyAction::Unique << QStringLiteral("b\na\nb\n\nc\n\na\n")
                                                     << QStringLiteral("b\na\n\nc\n")
                                                     << QStringLiteral("3 duplicate lines removed");
    QTest::newRow("duplicates as the platforms see them")
        << MemoTidyAction::PlatformUnique << QStringLiteral("Nike\nASICS \nnike\nasics\n\nNIKE  \n")
        << QStringLiteral("Nike\nASICS \n\n") << QStringLiteral("3 duplicate lines removed");
    QTest::newRow("match-type notation")
        << MemoTidyAction::Notation << QStringLiteral("\"cheap shoes\"\n[used shoes]\n-free\n+red +boots\nc++\n")
        << QStringLiteral("cheap shoes\nused shoes\nfree\nred boots\nc++\n")
        << QStringLiteral("4 lines without their match-type notation");
    QTest::newRow("one duplicate") << MemoTidyAction::Unique << QStringLiteral("x\nx") << QStringLiteral("x")
                                   << QStringLiteral("1 duplicate line removed");
    QTest::newRow("sort accents beside their letters")
        << MemoTidyAction::Sort << QStringLiteral(u"zebra\nécole\neagle\n") << QStringLiteral(u"eagle\nécole\nzebra\n")
        << QStringLiteral("Sorted A to Z: 2 lines moved");
    QTest::newRow("sort puts empty lines first")
        << MemoTidyAction::Sort << QStringLiteral("b\n\nApple\napple\n") << QStringLiteral("\napple\nApple\nb\n")
        << QStringLiteral("Sorted A to Z: 3 lines moved");
    // A soft hyphen is ignored in collation: the two lines collate equal
    // and keep their order.
    QTest::newRow("sort is stable") << MemoTidyAction::Sort << QStringLiteral(u"b\nab\na\u00ADb")
                                    << QStringLiteral(u"ab\na\u00ADb\nb") << QStringLiteral("Sorted A to Z: 3 lines moved");
}

void MemoTidyTest::actionChangesTheMemo()
{
    QFETCH(MemoTidyAction, which);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, summary);
    memo().setPlainText(before);
    const QString resultsBefore = form().Label1->text();
    const auto linesAfter = [&] {
        QPlainTextEdit probe;
        probe.setPlainText(after);
        return quorlen::memoLineCount(probe);
    }();

    action(which).trigger();
    QCOMPARE(memo().toPlainText(), after);
    QCOMPARE(memo().toolTip(), summary);
    QTRY_COMPARE(QToolTip::text(), summary);
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: %1").arg(linesAfter));

    // One step back restores the text and the results.
    QTest::keyClick(&memo(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memo().toPlainText(), before);
    QCOMPARE(form().Label1->text(), resultsBefore);
    QVERIFY(!memo().document()->isUndoAvailable());
}

void MemoTidyTest::nothingToChangeIsNoEdit_data()
{
    QTest::addColumn<MemoTidyAction>("which");
    QTest::addColumn<QString>("text");

    QTest::newRow("trim tidy lines") << MemoTidyAction::Trim << QStringLiteral("a b\n\nc\n");
    QTest::newRow("lower lower case") << MemoTidyAction::Lower << QStringLiteral(u"école\n123\n");
    QTest::newRow("unique lines") << MemoTidyAction::Unique << QStringLiteral("a\nA\na \n");
    QTest::newRow("sorted lines") << MemoTidyAction::Sort << QStringLiteral(u"\neagle\nécole\nzebra");
    QTest::newRow("empty memo") << MemoTidyAction::Sort << QString();
}

void MemoTidyTest::nothingToChangeIsNoEdit()
{
    QFETCH(MemoTidyAction, which);
    QFETCH(QString, text);
    memo().setPlainText(text);
    int changes = 0;
    connect(&memo(), &QPlainTextEdit::textChanged, this, [&] { ++changes; });

    action(which).trigger();
    QCOMPARE(memo().toPlainText(), text);
    QCOMPARE(changes, 0);
    QVERIFY(!memo().document()->isUndoAvailable());
    QCOMPARE(memo().toolTip(), QStringLiteral("Nothing to change"));
}

void MemoTidyTest::sortFollowsTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("sorted");

    // C names no language: the Unicode default order, not code points.
    QTest::newRow("C") << QLocale::c() << QStringLiteral(u"öl\nost\nzebra");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << QStringLiteral(u"öl\nost\nzebra");
    QTest::newRow("Swedish, ö after z") << QLocale(QLocale::Swedish, QLocale::Sweden) << QStringLiteral(u"ost\nzebra\nöl");
}

void MemoTidyTest::sortFollowsTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, sorted);
    form().setLocale(locale);
    memo().setPlainText(QStringLiteral(u"zebra\nöl\nost"));
    action(MemoTidyAction::Sort).trigger();
    QCOMPARE(memo().toPlainText(), sorted);
}

void MemoTidyTest::tooltipLastsUntilTheNextEdit()
{
    memo().setPlainText(QStringLiteral("a\na"));
    action(MemoTidyAction::Unique).trigger();
    QCOMPARE(memo().toolTip(), QStringLiteral("1 duplicate line removed"));
    memo().setFocus();
    QTest::keyClick(&memo(), Qt::Key_B);
    QCOMPARE(memo().toolTip(), QString());
}

void MemoTidyTest::menuOpensAfterTheStandardEntries_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("right click") << QStringLiteral("mouse");
    QTest::newRow("menu key") << QStringLiteral("menu key");
    QTest::newRow("Shift+F10") << QStringLiteral("shift f10");
}

void MemoTidyTest::menuOpensAfterTheStandardEntries()
{
    QFETCH(QString, how);
    memo().setPlainText(QStringLiteral("b\na\nb"));
    memo().setFocus();
    QStringList captions;
    MenuCatcher catcher([&](QMenu& menu) {
        for (const QAction* entry : menu.actions())
            captions << (entry->isSeparator() ? QStringLiteral("-") : caption(*entry));
        // Chosen from the keyboard, as a person without a mouse would.
        menu.setActiveAction(&action(MemoTidyAction::Unique));
        QTest::keyClick(&menu, Qt::Key_Return);
    });

    if (how == QLatin1String("mouse")) {
        const QPoint at(10, 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, memo().viewport()->mapToGlobal(at));
        QApplication::sendEvent(memo().viewport(), &event);
    } else if (how == QLatin1String("menu key")) {
        // How the platform delivers the menu key: to the focused widget.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(), QCursor::pos());
        QApplication::sendEvent(&memo(), &event);
    } else {
        QTest::keyClick(&memo(), Qt::Key_F10, Qt::ShiftModifier);
    }

    QTRY_VERIFY(catcher.seen);
    const QStringList tidy{QStringLiteral("-"), QStringLiteral("Trim spaces"), QStringLiteral("Lower case"),
                           QStringLiteral("Remove duplicate lines"),
                           QStringLiteral("Remove duplicates as the ad platforms see them"),
                           QStringLiteral("Remove match-type notation"), QStringLiteral("Sort A to Z")};
    QVERIFY2(captions.size() > tidy.size(), qPrintable(captions.join(QLatin1Char('|'))));
    QCOMPARE(captions.sliced(captions.size() - tidy.size()), tidy);
    QVERIFY(captions.contains(QStringLiteral("Undo")));
    QVERIFY(captions.contains(QStringLiteral("Select All")));
    QCOMPARE(memo().toPlainText(), QStringLiteral("b\na"));
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 2"));
}

// A list tidied in the window comes out as the command line tidies it.
void MemoTidyTest::windowTidiesAsTheEngine()
{
    const std::string bytes = "  Red \t Car\r\nred car\r\n\xC9" "COLE\r\n\t\r\n\r\nİSTANBUL\r\nistanbul \r\n\xFF\xFE X\r\n";
    memo().setPlainText(quorlen::keywordText(bytes));
    for (const MemoTidyAction which : {MemoTidyAction::Trim, MemoTidyAction::Lower, MemoTidyAction::Unique})
        action(which).trigger();

    const quorlen::TidiedLines expected = quorlen::tidyLines(quorlen::keywordLines(bytes), quorlen::TidyRules::all());
    const quorlen::MemoSlot slot(memo(), *form().CheckBox2);
    QCOMPARE(slot.lineCount(), expected.lines.count());
    for (std::int32_t i = 0; i < slot.lineCount(); ++i)
        QCOMPARE(slot.line(i), expected.lines.line(i));
    QCOMPARE(expected.lines.count(), 5);

    memo().setPlainText(quorlen::keywordText(bytes));
    for (const MemoTidyAction which : {MemoTidyAction::Notation, MemoTidyAction::PlatformUnique})
        action(which).trigger();
    const quorlen::TidiedLines platform =
        quorlen::tidyLines(quorlen::keywordLines(bytes), {.notation = true, .platformUnique = true});
    const quorlen::MemoSlot again(memo(), *form().CheckBox2);
    QCOMPARE(again.lineCount(), platform.lines.count());
    for (std::int32_t i = 0; i < again.lineCount(); ++i)
        QCOMPARE(again.line(i), platform.lines.line(i));
}

QUORLEN_TEST_MAIN(MemoTidyTest)

#include "memo_tidy_test.moc"
