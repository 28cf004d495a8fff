#include "export_fixture.h"

#include "export_run.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace quorlen::test {

QPushButton& button(ExportDialog& dialog, QDialogButtonBox::StandardButton which)
{
    return *control<QDialogButtonBox>(dialog, "buttons").button(which);
}

DialogAnswer pressOk(DialogSetting set)
{
    return [set](ExportDialog& dialog) {
        if (set)
            set(dialog);
        button(dialog, QDialogButtonBox::Ok).click();
        return dialog.result() == QDialog::Accepted;
    };
}

DialogAnswer pressCancel()
{
    return [](ExportDialog& dialog) {
        button(dialog, QDialogButtonBox::Cancel).click();
        return dialog.result() == QDialog::Accepted;
    };
}

void tick(ExportDialog& dialog, bool broad, bool phrase, bool exact)
{
    control<QCheckBox>(dialog, "broad").setChecked(broad);
    control<QCheckBox>(dialog, "phrase").setChecked(phrase);
    control<QCheckBox>(dialog, "exact").setChecked(exact);
}

PaddedLines column(const std::vector<std::string>& lines)
{
    PaddedLines padded;
    for (const std::string& line : lines)
        padded.append(line);
    return padded;
}

QString label(ExportDialog& dialog, const char* name)
{
    return control<QLabel>(dialog, name).text();
}

QString preview(ExportDialog& dialog)
{
    return control<QPlainTextEdit>(dialog, "preview").toPlainText();
}

void ExportFixture::setUp()
{
    QApplication::setQuitOnLastWindowClosed(false);
    Form1Fixture::setUp();
    if (QTest::currentTestFailed())
        return;
    asker_.emplace();
    form_->setExportAsker(*asker_);
}

void ExportFixture::tearDown()
{
    if (form_)
        waitForTheExportsEnd();
    // The window goes first: it holds the asker.
    Form1Fixture::tearDown();
    QVERIFY2(asker_->answers.empty(), "an export dialog the test expected did not open");
    QVERIFY2(!asker_->unexpected, "an export dialog opened that the test did not expect");
    asker_.reset();
}

void ExportFixture::fillTwoColumns()
{
    form().Memo1->setPlainText(QStringLiteral("a\nb"));
    form().Memo2->setPlainText(QStringLiteral("x\ny"));
}

std::vector<PaddedLines> ExportFixture::twoColumns() const
{
    return {column({"a", "b"}), column({"x", "y"})};
}

void ExportFixture::go(const std::optional<QString>& answer, const QString& filter)
{
    chooser_->answers.push_back({answer, filter});
    QTest::mouseClick(form().Panel1, Qt::LeftButton);
}

bool ExportFixture::exporting()
{
    const auto children = form().children();
    return std::any_of(children.begin(), children.end(),
                       [](QObject* child) { return dynamic_cast<ExportRun*>(child) != nullptr; });
}

void ExportFixture::waitForTheExportsEnd()
{
    QTRY_VERIFY_WITH_TIMEOUT(!exporting(), 60000);
}

} // namespace quorlen::test
