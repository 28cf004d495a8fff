// An output that is a file one of the columns was loaded from: refused for
// GO and exports before anything is opened, while the column shows it.

#include "export_fixture.h"

#include "application.h"
#include "memo_tidy.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <unistd.h>

using namespace quorlen::test;

class ListOutputTest : public QObject, private ExportFixture {
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void outputNamingALoadedList_data();
    void outputNamingALoadedList();
};

void ListOutputTest::outputNamingALoadedList_data()
{
    QTest::addColumn<QString>("list");   // loaded into column 2
    QTest::addColumn<QString>("change"); // what happens to column 2 before GO
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("refused");

    QTest::newRow("the list file") << "k.txt" << "" << "k.txt" << kTextFiles << true;
    QTest::newRow("through a symbolic link") << "k.txt" << "" << "symlink.txt" << kAllFiles << true;
    QTest::newRow("through a hard link") << "k.txt" << "" << "hardlink.txt" << kTextFiles << true;
    QTest::newRow("an export to it") << "k.txt" << "" << "k.txt" << kGoogle << true;
    QTest::newRow("a table file's column") << "k.tsv" << "" << "k.tsv" << kAllFiles << true;
    // Edited or tidied, the column still shows the file's list.
    QTest::newRow("typed into and tidied") << "k.txt" << "edit" << "k.txt" << kTextFiles << true;
    QTest::newRow("column cleared") << "k.txt" << "clear" << "k.txt" << kTextFiles << false;
    QTest::newRow("another file loaded") << "k.txt" << "load" << "k.txt" << kTextFiles << false;
    QTest::newRow("columns pasted over it") << "k.txt" << "paste" << "k.txt" << kTextFiles << false;
    QTest::newRow("another output") << "k.txt" << "" << "out.txt" << kTextFiles << false;
}

void ListOutputTest::outputNamingALoadedList()
{
    QFETCH(QString, list);
    QFETCH(QString, change);
    QFETCH(QString, output);
    QFETCH(QString, filter);
    QFETCH(bool, refused);
    const std::string bytes = list.endsWith(QLatin1String(".tsv")) ? "Keyword\tVolume\na\t1\nb\t2\n" : "a\nb";
    file(list, bytes);
    QVERIFY(QFile::link(path(list), path(QStringLiteral("symlink.txt"))));
    QCOMPARE(::link(QFile::encodeName(path(list)).constData(), QFile::encodeName(path("hardlink.txt")).constData()),
             0);
    form().Memo1->setPlainText(QStringLiteral("x\ny"));
    if (list.endsWith(QLatin1String(".tsv")))
        columnChooser_->answers = {[](quorlen::ColumnDialog&) { return true; }};
    loadThrough(1, path(list));
    QCOMPARE(form().Memo2->toPlainText(), QStringLiteral("a\nb"));

    if (change == QLatin1String("edit")) {
        form().Memo2->moveCursor(QTextCursor::End);
        form().Memo2->insertPlainText(QStringLiteral("\na"));
        quorlen::MemoTidy::of(*form().Memo2)->action(quorlen::MemoTidyAction::Unique).trigger();
    } else if (change == QLatin1String("clear")) {
        QTest::mouseClick(form().Panel7, Qt::LeftButton);
    } else if (change == QLatin1String("load")) {
        loadThrough(1, file(QStringLiteral("other.txt"), "c\n"));
    } else if (change == QLatin1String("paste")) {
        QGuiApplication::clipboard()->setText(QStringLiteral("c\td\n"));
        quorlen::MemoTidy::of(*form().Memo2)->pasteColumns().trigger();
    }
    if (filter == kGoogle && !refused)
        asker_->answers.push_back(pressOk());

    ErrorBoxCatcher catcher;
    go(path(output), filter);
    waitForTheExportsEnd();

    if (refused) {
        QCOMPARE(catcher.boxes.size(), 1u);
        QCOMPARE(catcher.boxes.front().text,
                 QStringLiteral("Cannot write file %1: it is the keyword list loaded into column 2; write the "
                                "output to another file.")
                     .arg(path(output)));
        QCOMPARE(readBytes(path(list)), QByteArray::fromStdString(bytes));
        QCOMPARE(asker_->asked, 0);
        QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
        QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%"));
    } else {
        QVERIFY(catcher.boxes.empty());
        QCOMPARE(form().Label2->text(), QStringLiteral("Done: 100%"));
        QVERIFY(readBytes(path(output)).startsWith("x"));
    }
}

QUORLEN_TEST_MAIN(ListOutputTest)
#include "list_output_test.moc"
