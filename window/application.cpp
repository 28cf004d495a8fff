#include "application.h"

#include <QFile>
#include <QIcon>
#include <QMessageBox>

namespace quorlen {

QString errorBoxText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void showErrorBox(const QString& message)
{
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    errorBoxText(message), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("quorlen"));
    // The title of the task bar entry and the caption of the error boxes.
    setApplicationDisplayName(QStringLiteral("Quorlen"));
    setDesktopFileName(QStringLiteral("com.tarnwick.quorlen"));
    QIcon icon;
    for (const char* name : {":/quorlen/icon.png", ":/quorlen/icon-32.png", ":/quorlen/icon-48.png",
                             ":/quorlen/icon-128.png"}) {
        if (QFile::exists(QLatin1String(name)))
            icon.addFile(QLatin1String(name));
    }
    setWindowIcon(icon);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    runGuarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace quorlen
