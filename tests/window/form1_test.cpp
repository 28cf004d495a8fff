// The window as it opens: its controls, their places, colours and fonts,
// the dialogs it holds, the tab order, and the memos following its bottom.

#include "form1_fixture.h"

#include "application.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

class Form1Test : public QObject, private quorlen::test::Form1Fixture {
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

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
};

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

QUORLEN_TEST_MAIN(Form1Test)
#include "form1_test.moc"
