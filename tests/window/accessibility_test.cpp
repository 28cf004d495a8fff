// What a screen reader hears: read the way an assistive client reads it,
// through the accessible interfaces of the controls.

#include "form1.h"

#include "application.h"
#include "test_support.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <optional>

class AccessibilityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void namesAndDescriptions_data();
    void namesAndDescriptions();
    void labelsAnnounceNewText();

private:
    TForm1& form() { return *form_; }
    std::optional<TForm1> form_;
};

void AccessibilityTest::init()
{
    form_.emplace();
}

void AccessibilityTest::cleanup()
{
    form_.reset();
}

void AccessibilityTest::namesAndDescriptions_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    const char* loads[] = {"Panel2", "Panel3", "Panel4", "Panel5", "Panel10"};
    const char* clears[] = {"Panel6", "Panel7", "Panel8", "Panel9", "Panel11"};
    for (int k = 1; k <= 5; ++k) {
        const QString n = QString::number(k);
        QTest::addRow("Memo%d", k) << "Memo" + n << QAccessible::EditableText << "Keywords " + n << QString();
        QTest::addRow("CheckBox%d", k) << "CheckBox" + n << QAccessible::CheckBox << "Use"
                                       << "Use column " + n + " in the combinations";
        QTest::newRow(loads[k - 1]) << loads[k - 1] << QAccessible::Button << "Load..."
                                    << "Load a keyword file into column " + n;
        QTest::newRow(clears[k - 1]) << clears[k - 1] << QAccessible::Button << "Clear" << "Clear column " + n;
    }
    QTest::newRow("Panel1") << "Panel1" << QAccessible::Button << "GO"
                            << "Write every combination to a file, or cancel the run under way (Ctrl+Return)";
    QTest::newRow("Label1") << "Label1" << QAccessible::StaticText << "Results: 1" << "Lines a run will write";
    QTest::newRow("Label2") << "Label2" << QAccessible::StaticText << "Done: 0%" << "Progress of the run";
}

void AccessibilityTest::namesAndDescriptions()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    auto* widget = form().findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QVERIFY(!iface->state().focusable || !control.startsWith(QLatin1String("Panel")));
}

// Qt reports a label's new text as a name change to a listening screen
// reader as long as the label has no fixed name of its own; offscreen no
// reader listens, so this reads the name as one would after the change.
void AccessibilityTest::labelsAnnounceNewText()
{
    form().Label2->setText(QStringLiteral("Done: 40%"));
    form().Memo1->setPlainText(QStringLiteral("a\nb"));
    for (QLabel* label : {form().Label1, form().Label2})
        QVERIFY(label->accessibleName().isEmpty());
    QCOMPARE(QAccessible::queryAccessibleInterface(form().Label1)->text(QAccessible::Name),
             QStringLiteral("Results: 2"));
    QCOMPARE(QAccessible::queryAccessibleInterface(form().Label2)->text(QAccessible::Name),
             QStringLiteral("Done: 0%"));
}

QUORLEN_TEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
