// Load and Clear: a file into its column by the column rules, its failures,
// the dialog's memory, the undo step, every byte kept, and the real dialog.

#include "form1_fixture.h"

#include "application.h"
#include "keyword_file.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <optional>

class Form1LoadClearTest : public QObject, private quorlen::test::Form1Fixture {
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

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
};

void Form1LoadClearTest::buttonsServeTheirSlots_data()
{
    QTest::addColumn<int>("slot");
    for (int k = 0; k < 5; ++k)
        QTest::addRow("slot %d", k + 1) << k;
}

void Form1LoadClearTest::buttonsServeTheirSlots()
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

void Form1LoadClearTest::load_data()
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

void Form1LoadClearTest::load()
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

void Form1LoadClearTest::loadingTheSameTextChangesNothing()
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

void Form1LoadClearTest::loadIntoATickedSlotFiresNoClick()
{
    QSignalSpy ticks(form().CheckBox2, &QCheckBox::toggled);
    loadThrough(1, file(QStringLiteral("k.txt"), "a\nb\nc\n"));
    QCOMPARE(ticks.count(), 0);
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 3"));
}

void Form1LoadClearTest::cancelledLoad()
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

void Form1LoadClearTest::loadFailures_data()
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

void Form1LoadClearTest::loadFailures()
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

void Form1LoadClearTest::waitCursorWhileLoading()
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

void Form1LoadClearTest::openDialogRemembersFileAndFilter()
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

void Form1LoadClearTest::loadAndClearAreOneUndoStep()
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

void Form1LoadClearTest::clearKeepsTheUseBox()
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
void Form1LoadClearTest::everyByteReachesTheSlot()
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
void Form1LoadClearTest::realOpenDialog()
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

QUORLEN_TEST_MAIN(Form1LoadClearTest)
#include "form1_load_clear_test.moc"
