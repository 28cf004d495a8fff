#include "application.h"
#include "memo_slot.h"
#include "test_support.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

#include <string>
#include <vector>

class MemoSlotTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void countsAndReadsLines_data();
    void countsAndReadsLines();
    void usedFollowsTheBox();
    void seesEveryEdit();
    void readsLongLinesWhole();
};

namespace {

std::vector<std::string> linesOf(const quorlen::KeywordSlot& slot)
{
    std::vector<std::string> lines;
    for (std::int32_t i = 0; i < slot.lineCount(); ++i)
        lines.emplace_back(slot.line(i));
    return lines;
}

} // namespace

void MemoSlotTest::countsAndReadsLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty memo") << QString() << QStringList();
    QTest::newRow("one line") << QStringLiteral("a") << QStringList{"a"};
    QTest::newRow("break after the last line") << QStringLiteral("a\n") << QStringList{"a"};
    QTest::newRow("two lines") << QStringLiteral("a\nb") << QStringList{"a", "b"};
    QTest::newRow("empty line before the last break") << QStringLiteral("a\n\n") << QStringList{"a", ""};
    QTest::newRow("lone break") << QStringLiteral("\n") << QStringList{""};
    QTest::newRow("blank lines are lines") << QStringLiteral(" \n\t\nx") << QStringList{" ", "\t", "x"};
    QTest::newRow("typed text as utf8") << QStringLiteral(u"Grüße") << QStringList{"Grüße"};
}

void MemoSlotTest::countsAndReadsLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QPlainTextEdit memo;
    QCheckBox box;
    memo.setPlainText(text);
    const quorlen::MemoSlot slot(memo, box);

    QCOMPARE(slot.lineCount(), lines.size());
    QCOMPARE(quorlen::memoLineCount(memo), lines.size());
    std::vector<std::string> expected;
    for (const QString& line : lines)
        expected.push_back(line.toStdString());
    QCOMPARE(linesOf(slot), expected);
    // Past either end reads as an empty line.
    QCOMPARE(slot.line(static_cast<std::int32_t>(lines.size())), std::string_view());
    QCOMPARE(slot.line(static_cast<std::int32_t>(lines.size()) + 5), std::string_view());
    QCOMPARE(slot.line(-1), std::string_view());
}

void MemoSlotTest::usedFollowsTheBox()
{
    QPlainTextEdit memo;
    QCheckBox box;
    const quorlen::MemoSlot slot(memo, box);
    QVERIFY(!slot.used());
    box.setChecked(true);
    QVERIFY(slot.used());
    QCOMPARE(quorlen::effectiveCount(slot), 0);
    box.setChecked(false);
    QCOMPARE(quorlen::effectiveCount(slot), 1);
}

// The lines are kept encoded between reads; every kind of edit must still
// reach the next read.
void MemoSlotTest::seesEveryEdit()
{
    QPlainTextEdit memo;
    QCheckBox box;
    memo.setPlainText(QStringLiteral("red\nblue"));
    const quorlen::MemoSlot slot(memo, box);
    QCOMPARE(slot.line(1), std::string_view("blue"));

    memo.show();
    memo.setFocus();
    memo.moveCursor(QTextCursor::End);
    QTest::keyClicks(&memo, QStringLiteral("s"));
    QCOMPARE(slot.line(1), std::string_view("blues"));

    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, QStringLiteral("green"));
    QCOMPARE(slot.lineCount(), 3);
    QCOMPARE(slot.line(2), std::string_view("green"));

    memo.undo();
    QCOMPARE(slot.line(2), std::string_view());

    memo.clear();
    QCOMPARE(slot.lineCount(), 0);
    QCOMPARE(slot.line(0), std::string_view());

    memo.setPlainText(QStringLiteral("x"));
    QCOMPARE(slot.line(0), std::string_view("x"));
}

void MemoSlotTest::readsLongLinesWhole()
{
    const std::string longLine(5000, 'k');
    QPlainTextEdit memo;
    QCheckBox box;
    memo.setPlainText(QString::fromStdString(longLine + "\nshort"));
    const quorlen::MemoSlot slot(memo, box);
    QCOMPARE(slot.lineCount(), 2);
    QCOMPARE(slot.line(0), std::string_view(longLine));
    QCOMPARE(slot.line(1), std::string_view("short"));
}

QUORLEN_TEST_MAIN(MemoSlotTest)
#include "memo_slot_test.moc"
