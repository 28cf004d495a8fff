#pragma once

#include <QString>

#include <optional>

class QFileDialog;

namespace quorlen {

// Shows one of the window's file dialogs and gives the path the user chose,
// or nothing when the dialog was cancelled. The window's dialogs go through
// this, so tests can answer them without a modal loop.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    virtual std::optional<QString> choose(QFileDialog& dialog) = 0;

protected:
    FileChooser() = default;
    FileChooser(const FileChooser&) = default;
    FileChooser& operator=(const FileChooser&) = default;
};

// The real thing: runs the dialog modally.
class DialogFileChooser final : public FileChooser {
public:
    std::optional<QString> choose(QFileDialog& dialog) override;
};

// What a dialog held when the user last confirmed it. Each showing starts
// from there, so browsing in a dialog that was then cancelled leaves no trace.
struct DialogChoice {
    QString fileName;
    QString nameFilter;
};

// Shows dialog through chooser, starting on last; a confirmed choice becomes
// the new last.
std::optional<QString> chooseFile(FileChooser& chooser, QFileDialog& dialog, DialogChoice& last);

} // namespace quorlen
