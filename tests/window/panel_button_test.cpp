#include "application.h"
#include "panel_button.h"
#include "test_support.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTest>

class PanelButtonTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void clicks_data();
    void clicks();
    void neverTakesTheFocus();
    void showsNoPressedState();
    void isAPushButtonToAssistiveTechnology();

private:
    // The panel sits inside a larger window, so a release can land beside it.
    std::optional<QWidget> window_;
    quorlen::PanelButton* panel_ = nullptr;
};

void PanelButtonTest::init()
{
    window_.emplace();
    window_->resize(200, 100);
    panel_ = new quorlen::PanelButton(&*window_);
    panel_->setGeometry(10, 10, 72, 49);
    panel_->setText(QStringLiteral("GO"));
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(&*window_));
}

void PanelButtonTest::cleanup()
{
    window_.reset();
}

enum class Step { Press, Release, DoubleClick, ReleaseOutside, RightPress, RightRelease };

void PanelButtonTest::clicks_data()
{
    QTest::addColumn<QList<Step>>("steps");
    QTest::addColumn<int>("clicks");

    QTest::newRow("press and release over it") << QList<Step>{Step::Press, Step::Release} << 1;
    QTest::newRow("release outside") << QList<Step>{Step::Press, Step::ReleaseOutside} << 0;
    QTest::newRow("double click is one click")
        << QList<Step>{Step::Press, Step::Release, Step::DoubleClick, Step::Release} << 1;
    QTest::newRow("two separate clicks")
        << QList<Step>{Step::Press, Step::Release, Step::Press, Step::Release} << 2;
    QTest::newRow("right button") << QList<Step>{Step::RightPress, Step::RightRelease} << 0;
}

void PanelButtonTest::clicks()
{
    QFETCH(QList<Step>, steps);
    QFETCH(int, clicks);
    QSignalSpy spy(panel_, &QAbstractButton::clicked);
    const QPoint inside = panel_->rect().center();
    const QPoint outside(panel_->width() + 40, panel_->height() / 2);
    for (Step step : steps) {
        switch (step) {
        case Step::Press:
            QTest::mousePress(panel_, Qt::LeftButton, {}, inside);
            break;
        case Step::Release:
            QTest::mouseRelease(panel_, Qt::LeftButton, {}, inside);
            break;
        case Step::DoubleClick:
            QTest::mouseDClick(panel_, Qt::LeftButton, {}, inside);
            break;
        case Step::ReleaseOutside:
            QTest::mouseMove(panel_, outside);
            QTest::mouseRelease(panel_, Qt::LeftButton, {}, outside);
            break;
        case Step::RightPress:
            QTest::mousePress(panel_, Qt::RightButton, {}, inside);
            break;
        case Step::RightRelease:
            QTest::mouseRelease(panel_, Qt::RightButton, {}, inside);
            break;
        }
    }
    QCOMPARE(spy.count(), clicks);
}

void PanelButtonTest::neverTakesTheFocus()
{
    QCOMPARE(panel_->focusPolicy(), Qt::NoFocus);
    QTest::mouseClick(panel_, Qt::LeftButton);
    QVERIFY(!panel_->hasFocus());
}

void PanelButtonTest::showsNoPressedState()
{
    const QImage idle = panel_->grab().toImage();
    QTest::mousePress(panel_, Qt::LeftButton);
    QVERIFY(panel_->isDown());
    QCOMPARE(panel_->grab().toImage(), idle);
    QTest::mouseRelease(panel_, Qt::LeftButton);
}

void PanelButtonTest::isAPushButtonToAssistiveTechnology()
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(panel_);
    QVERIFY(accessible);
    QCOMPARE(accessible->role(), QAccessible::Button);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("GO"));
    QVERIFY(accessible->actionInterface());
    QVERIFY(accessible->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
}

QUORLEN_TEST_MAIN(PanelButtonTest)
#include "panel_button_test.moc"
