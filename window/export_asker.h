#pragma once

#include "engine/lists/keyword_slot.h"
#include "engine/rows/row_format.h"
#include "export_choices.h"
#include "export_dialog.h"

#include <QString>

#include <optional>

class QWidget;

namespace quorlen {

// Shows the export dialog and answers whether it was accepted. The window
// asks through this, so tests can answer without a modal loop.
class ExportAsker {
public:
    virtual ~ExportAsker() = default;
    virtual bool ask(ExportDialog& dialog) = 0;

protected:
    ExportAsker() = default;
    ExportAsker(const ExportAsker&) = default;
    ExportAsker& operator=(const ExportAsker&) = default;
};

// The real thing: runs the dialog modally.
class DialogExportAsker final : public ExportAsker {
public:
    bool ask(ExportDialog& dialog) override;
};

// Copies the used slots as they stand, shows the export dialog for the file
// through asker, starting from last, and gives the rows to write,
// or nothing when the dialog was cancelled. A confirmed dialog's choices
// become the new last. Rows holding text that the file's platform refuses
// or that a spreadsheet would run are refused before anything is opened:
// throws std::runtime_error naming the column (by the window's number), the
// line and the character.
std::optional<ExportRows> askForExport(ExportAsker& asker, FileFormat format, const SlotRefs& slots,
                                       ExportChoices& last, QWidget* parent);

} // namespace quorlen
