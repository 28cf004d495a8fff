// The live estimate: Results follows every edit, Use box and locale, and
// every change resets Done.

#include "form1_fixture.h"

#include "application.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTest>

class Form1EstimateTest : public QObject, private quorlen::test::Form1Fixture {
    Q_OBJECT

private Q_SLOTS:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void estimate_data();
    void estimate();
    void estimateFollowsTyping();
    void estimateFollowsTheUseBoxes();
    void commaLocale();
    void shiftEnterStartsANewLine();
};

void Form1EstimateTest::estimate_data()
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

void Form1EstimateTest::estimate()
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

void Form1EstimateTest::estimateFollowsTyping()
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

void Form1EstimateTest::estimateFollowsTheUseBoxes()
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

void Form1EstimateTest::commaLocale()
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

void Form1EstimateTest::shiftEnterStartsANewLine()
{
    form().show();
    QVERIFY(QTest::qWaitForWindowActive(&form()));
    QTest::keyClicks(form().Memo1, QStringLiteral("a"));
    QTest::keyClick(form().Memo1, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(form().Memo1, QStringLiteral("b"));
    QCOMPARE(slotLines(*form().Memo1, *form().CheckBox1), (Lines{"a", "b"}));
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 2"));
}

QUORLEN_TEST_MAIN(Form1EstimateTest)
#include "form1_estimate_test.moc"
