#pragma once

#include "file_chooser.h"

#include <QByteArray>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QFileDialog;
class QLineEdit;

namespace quorlen::test {

// Answers the window's file dialogs without showing them, and notes what
// each dialog held when it was asked.
class StubChooser final : public FileChooser {
public:
    struct Showing {
        QString dialog;        // the dialog's objectName
        QStringList selected;  // selectedFiles() when it opened
        QString nameFilter;    // selectedNameFilter() when it opened
    };
    struct Answer {
        std::optional<QString> path;  // nothing: the user cancels
        QString nameFilter;           // a filter the user picks first, if any
    };

    std::optional<QString> choose(QFileDialog& dialog) override;

    std::vector<Answer> answers;  // taken from the front, one per showing
    std::vector<Showing> showings;
};

// Catches every error box that opens while it lives: notes it and presses OK.
class ErrorBoxCatcher final : public QObject {
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QList<QAbstractButton*>::size_type buttonCount;
        bool okButton;
    };

    ErrorBoxCatcher();
    std::vector<Box> boxes;
    // Runs when a box has been seen, before it is dismissed.
    std::function<void()> whenSeen;

private:
    void look();
    QTimer timer_;
};

// Drives the real file dialogs while it lives. Each showing is noted from
// its Show event, when it opens, so two showings count as two however close
// together they come; on every tick while a dialog is up, answer runs on it
// and its file name box, again on the next tick if the dialog stays open.
// An error box that comes instead is noted and dismissed.
class RealDialogDriver final : public QObject {
public:
    struct Showing {
        QString dialog;        // the dialog's objectName
        QStringList selected;  // selectedFiles() when it opened
    };
    using Answer = std::function<void(QFileDialog& dialog, QLineEdit& fileName)>;

    explicit RealDialogDriver(Answer answer);
    ~RealDialogDriver() override;

    std::vector<Showing> showings;
    bool unexpectedBox = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drive();
    Answer answer_;
    QTimer timer_;
};

// Writes bytes to path, replacing the file.
void writeBytes(const QString& path, std::string_view bytes);

// The bytes of the file at path, or "<missing>" when it cannot be read.
QByteArray readBytes(const QString& path);

} // namespace quorlen::test

// A test main that runs the suite under the program's own application object.
#define QUORLEN_TEST_MAIN(TestClass)                    \
    int main(int argc, char* argv[])                    \
    {                                                   \
        quorlen::Application application(argc, argv);   \
        TestClass suite;                                \
        QTEST_SET_MAIN_SOURCE_PATH                      \
        return QTest::qExec(&suite, argc, argv);        \
    }
