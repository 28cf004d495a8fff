#include "application.h"
#include "test_support.h"

#include <QTest>

#include <stdexcept>

class ApplicationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void title();
    void fullStopRule_data();
    void fullStopRule();
    void guardShowsTheErrorBox_data();
    void guardShowsTheErrorBox();
};

void ApplicationTest::title()
{
    QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Quorlen"));
    QVERIFY(!QApplication::windowIcon().isNull());
}

void ApplicationTest::fullStopRule_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("letter") << QStringLiteral("Cannot open file /tmp/k") << QStringLiteral("Cannot open file /tmp/k.");
    QTest::newRow("digit") << QStringLiteral("error 5") << QStringLiteral("error 5.");
    QTest::newRow("slash is above the full stop") << QStringLiteral("/tmp/") << QStringLiteral("/tmp/.");
    QTest::newRow("full stop") << QStringLiteral("Done.") << QStringLiteral("Done.");
    QTest::newRow("exclamation mark") << QStringLiteral("Stop!") << QStringLiteral("Stop!");
    QTest::newRow("closing parenthesis") << QStringLiteral("(disk full)") << QStringLiteral("(disk full)");
    QTest::newRow("blank") << QStringLiteral("text ") << QStringLiteral("text ");
    QTest::newRow("hyphen is below the full stop") << QStringLiteral("a-") << QStringLiteral("a-");
    QTest::newRow("letter beyond ascii") << QStringLiteral(u"caf\u00E9") << QStringLiteral(u"caf\u00E9.");
}

void ApplicationTest::fullStopRule()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(quorlen::errorBoxText(message), shown);
}

void ApplicationTest::guardShowsTheErrorBox_data()
{
    QTest::addColumn<bool>("standardException");
    QTest::addColumn<QString>("text");
    QTest::newRow("exception") << true << QStringLiteral("Text exceeds memo capacity.");
    QTest::newRow("anything else") << false << QString();
}

void ApplicationTest::guardShowsTheErrorBox()
{
    QFETCH(bool, standardException);
    QFETCH(QString, text);
    quorlen::test::ErrorBoxCatcher catcher;
    quorlen::runGuarded([&] {
        if (standardException)
            throw std::runtime_error("Text exceeds memo capacity");
        throw 42;
    });
    QCOMPARE(catcher.boxes.size(), 1u);
    const auto& box = catcher.boxes.front();
    QCOMPARE(box.title, QStringLiteral("Quorlen"));
    QCOMPARE(box.text, text);
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttonCount, 1);
    QVERIFY(box.okButton);
}

QUORLEN_TEST_MAIN(ApplicationTest)
#include "application_test.moc"
