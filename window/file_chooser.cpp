#include "file_chooser.h"

#include <QApplication>
#include <QFileDialog>

namespace quorlen {

std::optional<QString> DialogFileChooser::choose(QFileDialog& dialog)
{
    const int result = dialog.exec();
    // Enter pressed while the file name's completion list is up accepts the
    // dialog but leaves that list on screen, where it would swallow the
    // window's next click.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (result != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

std::optional<QString> chooseFile(FileChooser& chooser, QFileDialog& dialog, DialogChoice& last)
{
    if (!last.nameFilter.isEmpty())
        dialog.selectNameFilter(last.nameFilter);
    // A full path opens the dialog in that file's folder with its name filled in.
    dialog.selectFile(last.fileName);
    std::optional<QString> path = chooser.choose(dialog);
    if (path) {
        last.fileName = *path;
        last.nameFilter = dialog.selectedNameFilter();
    }
    return path;
}

} // namespace quorlen
