#include "test_support.h"

#include <QApplication>
#include <QFile>
#include <QEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>

#include <stdexcept>

namespace quorlen::test {

std::optional<QString> StubChooser::choose(QFileDialog& dialog)
{
    showings.push_back({dialog.objectName(), dialog.selectedFiles(), dialog.selectedNameFilter()});
    if (answers.empty())
        throw std::logic_error("a dialog opened that the test did not expect");
    const Answer answer = answers.front();
    answers.erase(answers.begin());
    if (!answer.nameFilter.isEmpty())
        dialog.selectNameFilter(answer.nameFilter);
    return answer.path;
}

ErrorBoxCatcher::ErrorBoxCatcher()
{
    // The box runs its own modal loop, in which this timer still fires.
    connect(&timer_, &QTimer::timeout, this, &ErrorBoxCatcher::look);
    timer_.start(5);
}

void ErrorBoxCatcher::look()
{
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    QAbstractButton* ok = box->button(QMessageBox::Ok);
    boxes.push_back({box->windowTitle(), box->text(), box->icon(), box->buttons().size(), ok != nullptr});
    if (whenSeen)
        whenSeen();
    if (ok)
        ok->click();
    else
        box->reject();
}

RealDialogDriver::RealDialogDriver(Answer answer) : answer_(std::move(answer))
{
    QCoreApplication::instance()->installEventFilter(this);
    // The dialog runs its own modal loop, in which this timer still fires.
    connect(&timer_, &QTimer::timeout, this, &RealDialogDriver::drive);
    timer_.start(10);
}

RealDialogDriver::~RealDialogDriver()
{
    QCoreApplication::instance()->removeEventFilter(this);
}

bool RealDialogDriver::eventFilter(QObject* watched, QEvent* event)
{
    // A spontaneous Show is the window system mapping a dialog again, not a
    // new showing.
    if (event->type() == QEvent::Show && !event->spontaneous()) {
        if (auto* dialog = qobject_cast<QFileDialog*>(watched))
            showings.push_back({dialog->objectName(), dialog->selectedFiles()});
    }
    return QObject::eventFilter(watched, event);
}

void RealDialogDriver::drive()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        unexpectedBox = true;
        box->reject();
        return;
    }
    auto* dialog = qobject_cast<QFileDialog*>(modal);
    if (!dialog || !dialog->isVisible())
        return;
    auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    if (!name) {
        dialog->reject();
        return;
    }
    answer_(*dialog, *name);
}

void writeBytes(const QString& path, std::string_view bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        throw std::runtime_error("cannot write " + path.toStdString());
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

} // namespace quorlen::test
