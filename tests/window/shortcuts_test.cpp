// Window-wide keys: Ctrl+Return does what a click on Panel1 does, Escape
// cancels a run, Ctrl+O loads the focused column; whatever has the focus.

#include "form1.h"

#include "application.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

using quorlen::test::StubChooser;

class ShortcutsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void goKeysFromAnyFocus_data();
    void goKeysFromAnyFocus();
    void cancelKeysDuringARun_data();
    void cancelKeysDuringARun();
    void escapeWhenIdleDoesNothing();
    void loadKeyServesTheFocusedColumn_data();
    void loadKeyServesTheFocusedColumn();

private:
    TForm1& form() { return *form_; }
    // Puts the focus on the named control; an empty name leaves it nowhere.
    void focusOn(const QString& name);
    QWidget* keyTarget() { return QApplication::focusWidget() ? QApplication::focusWidget() : &form(); }

    std::optional<QTemporaryDir> dir_;
    std::optional<StubChooser> chooser_;
    std::optional<TForm1> form_;
};

void ShortcutsTest::init()
{
    dir_.emplace();
    QVERIFY(dir_->isValid());
    chooser_.emplace();
    form_.emplace();
    form_->setFileChooser(*chooser_);
    form_->show();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
}

void ShortcutsTest::cleanup()
{
    form_.reset();
    QVERIFY2(chooser_->answers.empty(), "a dialog the test expected did not open");
    chooser_.reset();
    dir_.reset();
}

void ShortcutsTest::focusOn(const QString& name)
{
    if (name.isEmpty()) {
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        QVERIFY(!QApplication::focusWidget());
        return;
    }
    auto* widget = form().findChild<QWidget*>(name);
    QVERIFY(widget);
    widget->setFocus();
    QCOMPARE(QApplication::focusWidget(), widget);
}

void ShortcutsTest::goKeysFromAnyFocus_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    const Qt::KeyboardModifiers keypad = Qt::ControlModifier | Qt::KeypadModifier;
    for (const char* focus : {"Memo3", "CheckBox2", ""}) {
        const char* where = *focus ? focus : "nothing";
        QTest::addRow("Ctrl+Return, focus on %s", where) << focus << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::addRow("Ctrl+keypad Enter, focus on %s", where) << focus << Qt::Key_Enter << keypad;
    }
}

void ShortcutsTest::goKeysFromAnyFocus()
{
    QFETCH(QString, focus);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    form().Memo3->setPlainText(QStringLiteral("a"));
    form().Memo3->moveCursor(QTextCursor::End);
    focusOn(focus);
    chooser_->answers.push_back({std::nullopt, {}});

    QTest::keyClick(keyTarget(), key, modifiers);

    QCOMPARE(chooser_->showings.size(), std::size_t{1});
    QCOMPARE(chooser_->showings.front().dialog, QStringLiteral("SaveDialog1"));
    QCOMPARE(form().Memo3->toPlainText(), QStringLiteral("a")); // no line break typed
}

void ShortcutsTest::cancelKeysDuringARun_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Ctrl+Return") << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ControlModifier);
    QTest::newRow("Escape") << Qt::Key_Escape << Qt::KeyboardModifiers();
}

void ShortcutsTest::cancelKeysDuringARun()
{
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    form().Memo1->setPlainText(QStringLiteral("a\nb"));
    form().Memo2->setPlainText(QStringLiteral("1\n2\n3"));
    const QString out = dir_->filePath(QStringLiteral("out.txt"));
    chooser_->answers.push_back({out, {}});
    QString captionAfterKey;
    QTimer::singleShot(0, this, [&] {
        form().Memo2->setFocus();
        QTest::keyClick(form().Memo2, key, modifiers);
        captionAfterKey = form().Panel1->text();
        // While the cancelled run finishes its line, Ctrl+Return starts nothing.
        QTest::keyClick(form().Memo2, Qt::Key_Return, Qt::ControlModifier);
    });
    QTest::mouseClick(form().Panel1, Qt::LeftButton);

    QCOMPARE(captionAfterKey, QStringLiteral("GO"));
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("a 1\r\n"));
    QCOMPARE(chooser_->showings.size(), std::size_t{1});
    QCOMPARE(form().Memo2->toPlainText(), QStringLiteral("1\n2\n3"));
}

void ShortcutsTest::escapeWhenIdleDoesNothing()
{
    form().Memo1->setPlainText(QStringLiteral("a"));
    focusOn(QStringLiteral("Memo1"));
    QTest::keyClick(form().Memo1, Qt::Key_Escape);
    QVERIFY(chooser_->showings.empty());
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    QCOMPARE(form().Memo1->toPlainText(), QStringLiteral("a"));
}

void ShortcutsTest::loadKeyServesTheFocusedColumn_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("memo");
    QTest::newRow("memo 4") << "Memo4" << "Memo4";
    QTest::newRow("Use box 2: its column") << "CheckBox2" << "Memo2";
    QTest::newRow("nothing: column 1") << "" << "Memo1";
}

void ShortcutsTest::loadKeyServesTheFocusedColumn()
{
    QFETCH(QString, focus);
    QFETCH(QString, memo);
    const QString keywords = dir_->filePath(QStringLiteral("k.txt"));
    quorlen::test::writeBytes(keywords, "x\ny\n");
    focusOn(focus);
    chooser_->answers.push_back({keywords, {}});

    QTest::keyClick(keyTarget(), Qt::Key_O, Qt::ControlModifier);

    QCOMPARE(chooser_->showings.size(), std::size_t{1});
    QCOMPARE(chooser_->showings.front().dialog, QStringLiteral("OpenDialog1"));
    for (auto* m : form().findChildren<QPlainTextEdit*>())
        QCOMPARE(m->toPlainText(), m->objectName() == memo ? QStringLiteral("x\ny\n") : QString());
}

QUORLEN_TEST_MAIN(ShortcutsTest)
#include "shortcuts_test.moc"
