// GO and Cancel: the run inside the live window, its ends, and everything a
// handler can do while the run lets the window's events through.

#include "form1.h"

#include "application.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>

using quorlen::test::readBytes;
using quorlen::test::StubChooser;

class GoCancelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void allMemosEmptyWriteOneEmptyLine();
    void cancelledSaveDialogTouchesNoFile();
    void completedRun_data();
    void completedRun();
    void cancelStopsAfterTheLineBeingFormed();
    void changesDuringARunReachLaterLines_data();
    void changesDuringARunReachLaterLines();
    void goWhileACancelledRunStopsIsIgnored();
    void closingDuringARunWaitsForItsEnd();
    void closingDuringAFailingRunWaitsForTheErrorBox();
    void progressTakesTheSeparatorOfTheMoment();
    void failuresShowTheFileAndReturnToGo_data();
    void failuresShowTheFileAndReturnToGo();
    void realSaveDialog();

private:
    TForm1& form() { return *form_; }
    QString path(const QString& name) const { return dir_->filePath(name); }
    // Clicks GO; the save dialog answers path, and `duringFirstPump` runs
    // when the run first lets the window's events through.
    void go(const std::optional<QString>& answer, std::function<void()> duringFirstPump = {});

    std::optional<QTemporaryDir> dir_;
    std::optional<StubChooser> chooser_;
    std::optional<TForm1> form_;
};

void GoCancelTest::init()
{
    QApplication::setQuitOnLastWindowClosed(false);
    dir_.emplace();
    QVERIFY(dir_->isValid());
    chooser_.emplace();
    form_.emplace();
    form_->setFileChooser(*chooser_);
}

void GoCancelTest::cleanup()
{
    form_.reset();
    QVERIFY2(chooser_->answers.empty(), "a dialog the test expected did not open");
    chooser_.reset();
    dir_.reset();
}

void GoCancelTest::go(const std::optional<QString>& answer, std::function<void()> duringFirstPump)
{
    chooser_->answers.push_back({answer, {}});
    if (duringFirstPump)
        QTimer::singleShot(0, this, duringFirstPump);
    QTest::mouseClick(form().Panel1, Qt::LeftButton);
}

void GoCancelTest::allMemosEmptyWriteOneEmptyLine()
{
    for (QCheckBox* box : {form().CheckBox3, form().CheckBox4, form().CheckBox5})
        box->setChecked(true);
    form().Label2->setText(QStringLiteral("marker"));
    go(path(QStringLiteral("out.txt")));

    for (QCheckBox* box : {form().CheckBox1, form().CheckBox2, form().CheckBox3, form().CheckBox4, form().CheckBox5})
        QVERIFY(!box->isChecked());
    QCOMPARE(readBytes(path(QStringLiteral("out.txt"))), QByteArray("\r\n"));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 100%"));
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 1"));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
}

void GoCancelTest::cancelledSaveDialogTouchesNoFile()
{
    form().Memo1->setPlainText(QStringLiteral("a"));
    go(std::nullopt);

    QVERIFY(QDir(dir_->path()).isEmpty());
    QVERIFY(form().CheckBox1->isChecked());
    QVERIFY(!form().CheckBox2->isChecked()); // its memo is empty: the untick pass stays
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%"));
    // Still idle: the next click is a GO that asks for a file again.
    go(std::nullopt);
    QCOMPARE(chooser_->showings.size(), std::size_t{2});
}

void GoCancelTest::completedRun_data()
{
    QTest::addColumn<QString>("memo1");
    QTest::addColumn<QString>("memo2");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("two slots, slot 1 slowest")
        << QStringLiteral("a\nb") << QStringLiteral("x\ny") << QByteArray("a x\r\na y\r\nb x\r\nb y\r\n");
    QTest::newRow("empty lines add no space")
        << QStringLiteral("red\n\n") << QStringLiteral("car") << QByteArray("red car\r\ncar\r\n");
    QTest::newRow("typed text is written as UTF-8")
        << QStringLiteral("caf\u00e9") << QStringLiteral("\u00fcber") << QByteArray("caf\xc3\xa9 \xc3\xbc" "ber\r\n");
    const QString longLine(5000, QLatin1Char('k'));
    QTest::newRow("a line longer than 4096 bytes stays whole")
        << longLine << QStringLiteral("z") << (longLine.toLatin1() + " z\r\n");
}

void GoCancelTest::completedRun()
{
    QFETCH(QString, memo1);
    QFETCH(QString, memo2);
    QFETCH(QByteArray, expected);
    form().Memo1->setPlainText(memo1);
    form().Memo2->setPlainText(memo2);
    const QString out = path(QStringLiteral("out.txt"));
    quorlen::test::writeBytes(out, "older and longer content that must go");

    go(out);

    QCOMPARE(readBytes(out), expected);
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 100%"));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
}

void GoCancelTest::cancelStopsAfterTheLineBeingFormed()
{
    form().Memo1->setPlainText(QStringLiteral("a\nb"));
    form().Memo2->setPlainText(QStringLiteral("1\n2\n3\n4\n5"));
    QString captionDuringRun;
    const QString out = path(QStringLiteral("out.txt"));
    go(out, [&] {
        captionDuringRun = form().Panel1->text();
        QTest::mouseClick(form().Panel1, Qt::LeftButton);
    });

    QCOMPARE(captionDuringRun, QStringLiteral("Cancel"));
    QCOMPARE(readBytes(out), QByteArray("a 1\r\n"));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 10%"));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    go(std::nullopt); // idle again: a GO
    QCOMPARE(chooser_->showings.size(), std::size_t{2});
}

void GoCancelTest::changesDuringARunReachLaterLines_data()
{
    QTest::addColumn<QString>("memo5");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QByteArray>("expected");

    // The first pump comes after the parts of line 1 were built.
    QTest::newRow("slot 5 unticked: the rest repeats")
        << QStringLiteral("p\nq\nr") << QStringLiteral("untick 5") << QByteArray("a x\r\na x\r\na x\r\na y\r\na y\r\na y\r\n"
                                                                          "b x\r\nb x\r\nb x\r\nb y\r\nb y\r\nb y\r\n");
    QTest::newRow("slot 2 cleared: empty from its next pass")
        << QString() << QStringLiteral("clear 2") << QByteArray("a x\r\na\r\nb\r\nb\r\n");
    QTest::newRow("slot 1 loaded: new lines at the old indexes")
        << QString() << QStringLiteral("load 1") << QByteArray("a x\r\na y\r\nB x\r\nB y\r\n");
    QTest::newRow("slot 2 typed into: later passes read it")
        << QString() << QStringLiteral("type 2") << QByteArray("a x\r\na y!\r\nb x\r\nb y!\r\n");
}

void GoCancelTest::changesDuringARunReachLaterLines()
{
    QFETCH(QString, memo5);
    QFETCH(QString, change);
    QFETCH(QByteArray, expected);
    form().Memo1->setPlainText(QStringLiteral("a\nb"));
    form().Memo2->setPlainText(QStringLiteral("x\ny"));
    if (!memo5.isEmpty()) {
        form().Memo5->setPlainText(memo5);
        form().CheckBox5->setChecked(true);
    }
    const QString keywords = path(QStringLiteral("new.txt"));
    quorlen::test::writeBytes(keywords, "A\nB\n");

    QString progressAfterChange;
    const QString out = path(QStringLiteral("out.txt"));
    go(out, [&] {
        if (change == QStringLiteral("untick 5")) {
            QTest::mouseClick(form().CheckBox5, Qt::LeftButton);
        } else if (change == QStringLiteral("clear 2")) {
            QTest::mouseClick(form().Panel7, Qt::LeftButton);
        } else if (change == QStringLiteral("load 1")) {
            chooser_->answers.push_back({keywords, {}});
            QTest::mouseClick(form().Panel2, Qt::LeftButton);
        } else {
            form().Memo2->moveCursor(QTextCursor::End);
            QTest::keyClicks(form().Memo2, QStringLiteral("!"));
        }
        progressAfterChange = form().Label2->text();
    });

    QCOMPARE(readBytes(out), expected);
    QCOMPARE(progressAfterChange, QStringLiteral("Done: 0%"));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 100%"));
}

void GoCancelTest::goWhileACancelledRunStopsIsIgnored()
{
    form().Memo1->setPlainText(QStringLiteral("a\nb\nc"));
    const QString out = path(QStringLiteral("out.txt"));
    go(out, [&] {
        QTest::mouseClick(form().Panel1, Qt::LeftButton); // Cancel
        QTest::mouseClick(form().Panel1, Qt::LeftButton); // GO, same pump
        QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    });

    QCOMPARE(chooser_->showings.size(), std::size_t{1});
    QCOMPARE(readBytes(out), QByteArray("a\r\n"));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
}

void GoCancelTest::closingDuringARunWaitsForItsEnd()
{
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    form().Memo1->setPlainText(QStringLiteral("a\nb\nc"));
    bool visibleAfterClose = false;
    const QString out = path(QStringLiteral("out.txt"));
    go(out, [&] {
        form().close();
        visibleAfterClose = form().isVisible();
    });

    QVERIFY(visibleAfterClose);
    QCOMPARE(readBytes(out), QByteArray("a\r\nb\r\nc\r\n")); // the run went on to its end
    QTRY_VERIFY(!form().isVisible());

    // Closing, then Cancel: the run stops after its line and the window closes.
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    go(out, [&] {
        form().close();
        QTest::mouseClick(form().Panel1, Qt::LeftButton);
    });
    QCOMPARE(readBytes(out), QByteArray("a\r\n"));
    QTRY_VERIFY(!form().isVisible());
}

void GoCancelTest::closingDuringAFailingRunWaitsForTheErrorBox()
{
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    form().Memo1->setPlainText(QStringLiteral("a\nb"));
    quorlen::test::ErrorBoxCatcher catcher;
    bool visibleWithTheBox = false;
    catcher.whenSeen = [&] { visibleWithTheBox = form().isVisible(); };
    go(QStringLiteral("/dev/full"), [&] { form().close(); });

    QCOMPARE(catcher.boxes.size(), std::size_t{1});
    QCOMPARE(catcher.boxes.front().text, QStringLiteral("Cannot write file /dev/full: No space left on device."));
    QVERIFY(visibleWithTheBox);
    QTRY_VERIFY(!form().isVisible()); // and closes once the box is dismissed
}

// A locale change during a run reaches the progress label with the next
// figure, not with the next run.
void GoCancelTest::progressTakesTheSeparatorOfTheMoment()
{
    QString keywords;
    for (int i = 0; i < 3000; ++i)
        keywords += QStringLiteral("k\n");
    form().Memo1->setPlainText(keywords);
    form().Memo2->setPlainText(keywords);
    QString figure;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
        const QString text = form().Label2->text();
        if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('.'))) {
            figure = text;
            watcher.stop();
            QTest::mouseClick(form().Panel1, Qt::LeftButton);
        }
    });
    go(QStringLiteral("/dev/null"), [&] {
        form().setLocale(QLocale(QLocale::German, QLocale::Germany));
        watcher.start(0);
    });

    QVERIFY2(figure.contains(QLatin1Char(',')), qPrintable(figure));
}

void GoCancelTest::failuresShowTheFileAndReturnToGo_data()
{
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("message");

    QTest::newRow("folder missing") << QStringLiteral("/no/such/folder/out.txt")
                                    << QStringLiteral("Cannot create file /no/such/folder/out.txt: No such file or directory.");
    QTest::newRow("disk full") << QStringLiteral("/dev/full")
                               << QStringLiteral("Cannot write file /dev/full: No space left on device.");
}

void GoCancelTest::failuresShowTheFileAndReturnToGo()
{
    QFETCH(QString, out);
    QFETCH(QString, message);
    form().Memo1->setPlainText(QStringLiteral("a\nb"));
    quorlen::test::ErrorBoxCatcher catcher;
    go(out);

    QCOMPARE(catcher.boxes.size(), std::size_t{1});
    QCOMPARE(catcher.boxes.front().title, QStringLiteral("Quorlen"));
    QCOMPARE(catcher.boxes.front().text, message);
    QCOMPARE(catcher.boxes.front().icon, QMessageBox::Critical);
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%")); // no figure the file does not hold
    go(std::nullopt); // the next click is a GO
    QCOMPARE(chooser_->showings.size(), std::size_t{2});
}

// The one test that goes through the real save dialog: no question before
// replacing a file, and the next GO starts on the path chosen before.
void GoCancelTest::realSaveDialog()
{
    quorlen::DialogFileChooser real;
    form().setFileChooser(real);
    form().show();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    form().Memo1->setPlainText(QStringLiteral("one\ntwo"));
    const QString out = path(QStringLiteral("result.txt"));
    quorlen::test::writeBytes(out, "old");

    // Typed, so that the name's completion list comes up as it does for a
    // person. Return may not close the dialog at once on a loaded machine
    // (the completion list takes the key): the name is then typed again on
    // the next tick, and the showing still counts once.
    quorlen::test::RealDialogDriver driver([&](QFileDialog&, QLineEdit& name) {
        name.clear();
        QTest::keyClicks(&name, out);
        QTest::keyClick(&name, Qt::Key_Return);
    });
    QTest::mouseClick(form().Panel1, Qt::LeftButton);
    QCOMPARE(readBytes(out), QByteArray("one\r\ntwo\r\n"));
    QVERIFY(!QApplication::activePopupWidget()); // it would take the next click
    form().Memo1->setPlainText(QStringLiteral("three"));
    // No tick need fall between the two showings for both to count.
    QTest::mouseClick(form().Panel1, Qt::LeftButton);

    QVERIFY(!driver.unexpectedBox);
    QCOMPARE(readBytes(out), QByteArray("three\r\n"));
    QCOMPARE(driver.showings.size(), std::size_t{2});
    QCOMPARE(driver.showings.at(0).dialog, QStringLiteral("SaveDialog1"));
    QCOMPARE(driver.showings.at(1).selected.value(0), out);
}

QUORLEN_TEST_MAIN(GoCancelTest)
#include "go_cancel_test.moc"
