// Paste columns: cells copied from a spreadsheet spread over a column and
// those to its right, each one undo step; the menu entry; plain Ctrl+V.

#include "form1_fixture.h"

#include "application.h"
#include "memo_tidy.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolTip>

class Form1PasteTest : public QObject, private quorlen::test::Form1Fixture {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { tearDown(); }

    void spreadsColumns_data();
    void spreadsColumns();
    void oneUndoStepPerColumn();
    void menuEntryBeforeTheTidyEntries_data();
    void menuEntryBeforeTheTidyEntries();
    void ctrlVPastesText();
    void quoteNeverClosed();

private:
    void pasteColumns(int column) { quorlen::MemoTidy::of(*memo(column))->pasteColumns().trigger(); }
    QStringList memoTexts() const;
};

void Form1PasteTest::init()
{
    setUp();
    form().show();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    for (int k = 0; k < 5; ++k) {
        memo(k)->setPlainText(QStringLiteral("old %1").arg(k + 1));
        useBox(k)->setChecked(false);
    }
}

QStringList Form1PasteTest::memoTexts() const
{
    QStringList texts;
    for (int k = 0; k < 5; ++k)
        texts << memo(k)->toPlainText();
    return texts;
}

void Form1PasteTest::spreadsColumns_data()
{
    QTest::addColumn<int>("column"); // 0..4
    QTest::addColumn<QString>("copied");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("note"); // at the column pasted into

    QTest::newRow("two columns onto column 1")
        << 0 << "red\t1\nblue\t2\n" << QStringList{"red\nblue", "1\n2", "old 3", "old 4", "old 5"} << QString();
    // As spreadsheets copy a cell holding a line break, a quote or a tab.
    QTest::newRow("quoted cells arrive whole")
        << 1 << "\"red\nshoes\"\t\"12\"\" pizza\"\r\nblue\t\"a\tb\"\r\n"
        << QStringList{"old 1", "red shoes\nblue", "12\" pizza\na\tb", "old 4", "old 5"} << QString();
    QTest::newRow("uneven columns: empty cells left out")
        << 2 << "a\tb\n\tc\n\t\n" << QStringList{"old 1", "old 2", "a", "b\nc", "old 5"} << "1 empty cell left out";
    QTest::newRow("two columns beyond column 5")
        << 3 << "a\tb\tc\td\n" << QStringList{"old 1", "old 2", "old 3", "a", "b"}
        << "2 more columns on the clipboard left out: column 5 is the last";
    QTest::newRow("one column beyond column 5") << 4 << "a\tb" << QStringList{"old 1", "old 2", "old 3", "old 4", "a"}
                                                << "1 more column on the clipboard left out: column 5 is the last";
}

void Form1PasteTest::spreadsColumns()
{
    QFETCH(int, column);
    QFETCH(QString, copied);
    QFETCH(QStringList, texts);
    QFETCH(QString, note);
    QGuiApplication::clipboard()->setText(copied);

    pasteColumns(column);

    QCOMPARE(memoTexts(), texts);
    int product = 1;
    for (int k = 0; k < 5; ++k) {
        const bool pasted = !texts[k].startsWith(QLatin1String("old"));
        QCOMPARE(useBox(k)->isChecked(), pasted);
        if (pasted)
            product *= static_cast<int>(texts[k].count(QLatin1Char('\n'))) + 1;
    }
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: %1").arg(product));
    QCOMPARE(memo(column)->toolTip(), note);
    if (!note.isEmpty())
        QTRY_COMPARE(QToolTip::text(), note);
}

void Form1PasteTest::oneUndoStepPerColumn()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tx\nb\ty\n"));
    pasteColumns(1);
    QCOMPARE(memoTexts(), (QStringList{"old 1", "a\nb", "x\ny", "old 4", "old 5"}));

    memo(2)->setFocus();
    QTest::keyClick(memo(2), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(memoTexts(), (QStringList{"old 1", "a\nb", "old 3", "old 4", "old 5"}));
    QVERIFY(!memo(2)->document()->isUndoAvailable());
    memo(1)->undo();
    QCOMPARE(memo(1)->toPlainText(), QStringLiteral("old 2"));
    QVERIFY(!memo(1)->document()->isUndoAvailable());
}

void Form1PasteTest::menuEntryBeforeTheTidyEntries_data()
{
    QTest::addColumn<QString>("copied");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("cells from a spreadsheet") << "a\tb\n" << true;
    QTest::newRow("text without a tab") << "a b\nc\n" << false;
}

void Form1PasteTest::menuEntryBeforeTheTidyEntries()
{
    QFETCH(QString, copied);
    QFETCH(bool, enabled);
    QGuiApplication::clipboard()->setText(copied);
    memo(1)->setFocus();
    QTest::keyClick(memo(1), Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = nullptr;
    QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())));

    QStringList captions;
    for (const QAction* entry : menu->actions())
        captions << (entry->isSeparator() ? QStringLiteral("-") : entry->text().remove(QLatin1Char('&')));
    const qsizetype at = captions.indexOf(QStringLiteral("Paste columns"));
    QVERIFY2(at > 0, qPrintable(captions.join(QLatin1Char('|'))));
    QCOMPARE(captions.mid(at - 1, 4), (QStringList{"-", "Paste columns", "-", "Trim spaces"}));
    QAction* entry = menu->actions().at(at);
    QCOMPARE(entry->isEnabled(), enabled);
    // Chosen from the keyboard by its mnemonic, which a disabled entry
    // ignores.
    QTest::keyClick(menu, Qt::Key_O);
    if (!enabled)
        QTest::keyClick(menu, Qt::Key_Escape);
    QTRY_VERIFY(!menu->isVisible());
    QCOMPARE(memo(1)->toPlainText(), enabled ? QStringLiteral("a") : QStringLiteral("old 2"));
    QCOMPARE(memo(2)->toPlainText(), enabled ? QStringLiteral("b") : QStringLiteral("old 3"));
}

// Plain paste still puts the clipboard's text in as it is.
void Form1PasteTest::ctrlVPastesText()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\nc\td"));
    memo(0)->setFocus();
    memo(0)->moveCursor(QTextCursor::End);
    QTest::keyClick(memo(0), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(memoTexts(), (QStringList{"old 1a\tb\nc\td", "old 2", "old 3", "old 4", "old 5"}));
}

void Form1PasteTest::quoteNeverClosed()
{
    QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\n\"c\td\n"));
    quorlen::test::ErrorBoxCatcher catcher;
    pasteColumns(0);
    QCOMPARE(catcher.boxes.size(), 1u);
    QCOMPARE(catcher.boxes.front().text,
             QStringLiteral("Cannot paste the clipboard's columns: the quoted field that starts on line 2 has no "
                            "closing quote."));
    QCOMPARE(memoTexts(), (QStringList{"old 1", "old 2", "old 3", "old 4", "old 5"}));
}

QUORLEN_TEST_MAIN(Form1PasteTest)
#include "form1_paste_test.moc"
