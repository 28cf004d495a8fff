#include "test_support.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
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

void writeBytes(const QString& path, std::string_view bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace quorlen::test
