#include "export_asker.h"

#include "busy_cursor.h"
#include "export_refusals.h"

#include <stdexcept>

namespace quorlen {

bool DialogExportAsker::ask(ExportDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

std::optional<ExportRows> askForExport(ExportAsker& asker, FileFormat format, const SlotRefs& slots,
                                       ExportChoices& last, QWidget* parent)
{
    const ExportColumns columns = [&] {
        // A large memo takes a moment to read whole.
        const BusyCursor busy;
        return exportColumns(slots);
    }();
    ExportDialog dialog(format, columns, last, parent);
    if (!asker.ask(dialog))
        return std::nullopt;
    ExportRows rows = dialog.takeRows();
    if (!rows.rows)
        return std::nullopt;
    last = dialog.choices();
    const std::optional<std::string> refused = [&] {
        const BusyCursor busy;
        return refusedTextProblem(columns, dialog.rowFormat(), dialog.orders());
    }();
    if (refused)
        throw std::runtime_error(*refused);
    return rows;
}

} // namespace quorlen
