#pragma once

#include <QApplication>
#include <QString>

#include <exception>
#include <utility>

namespace quorlen {

// The error box's text for a failure's message: a full stop is added when
// the message is not empty and its last character's code is above that of
// "." (so after a letter or a digit, not after ".", "!", ")" or a blank).
QString errorBoxText(const QString& message);

// The modal error box: captioned with the application's title, the stop
// icon, one OK button.
void showErrorBox(const QString& message);

// Runs f; a failure that escapes it is shown in the error box instead and
// goes no further. Qt must never see an exception unwind through its signal
// or event code, so every handler and start-up itself run through this.
template <typename F>
void runGuarded(F&& f) noexcept
{
    try {
        std::forward<F>(f)();
    } catch (const std::exception& e) {
        showErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        showErrorBox(QString());
    }
}

// The application object: title, icon, and a last guard for an exception
// that escapes an event handler that is not guarded itself.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace quorlen
