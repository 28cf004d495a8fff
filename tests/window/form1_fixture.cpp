#include "form1_fixture.h"

#include "memo_slot.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>

#include <array>

namespace quorlen::test {

void Form1Fixture::setUp()
{
    dir_.emplace();
    QVERIFY(dir_->isValid());
    chooser_.emplace();
    form_.emplace();
    form_->setFileChooser(*chooser_);
}

void Form1Fixture::tearDown()
{
    form_.reset();
    QVERIFY2(chooser_->answers.empty(), "a dialog the test expected did not open");
    chooser_.reset();
    dir_.reset();
}

QString Form1Fixture::file(const QString& name, std::string_view bytes) const
{
    quorlen::test::writeBytes(path(name), bytes);
    return path(name);
}

QPlainTextEdit* Form1Fixture::memo(int slot) const
{
    return std::array{form_->Memo1, form_->Memo2, form_->Memo3, form_->Memo4, form_->Memo5}.at(
        static_cast<std::size_t>(slot));
}

QCheckBox* Form1Fixture::useBox(int slot) const
{
    return std::array{form_->CheckBox1, form_->CheckBox2, form_->CheckBox3, form_->CheckBox4, form_->CheckBox5}.at(
        static_cast<std::size_t>(slot));
}

void Form1Fixture::loadThrough(int slot, const std::optional<QString>& chosen)
{
    chooser_->answers.push_back({chosen, {}});
    QWidget* panel = std::array<QWidget*, 5>{form_->Panel2, form_->Panel3, form_->Panel4, form_->Panel5,
                                             form_->Panel10}
                         .at(static_cast<std::size_t>(slot));
    QTest::mouseClick(panel, Qt::LeftButton);
}

Lines Form1Fixture::slotLines(QPlainTextEdit& memo, QCheckBox& box)
{
    const quorlen::MemoSlot slot(memo, box);
    Lines lines;
    for (std::int32_t i = 0; i < slot.lineCount(); ++i)
        lines.emplace_back(slot.line(i));
    return lines;
}

} // namespace quorlen::test
