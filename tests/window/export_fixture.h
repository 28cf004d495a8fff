#pragma once

// What the suites of the exports share: the export dialog's controls, found
// by name and set as a person would; a stub that answers the dialog; and the
// window's fixture with its export dialog answered by that stub.

#include "engine/core/padded_lines.h"
#include "export_asker.h"
#include "form1_fixture.h"

#include <QByteArray>
#include <QDialogButtonBox>
#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class QPushButton;

namespace quorlen::test {

// The save dialog's entries.
inline const QString kTextFiles = QStringLiteral("Text files (*.txt)");
inline const QString kAllFiles = QStringLiteral("All files (*)");
inline const QString kMatchTypes = QStringLiteral("Keywords with match types (*.txt)");
inline const QString kGoogle = QStringLiteral("Google Ads Editor (*.csv)");
inline const QString kMicrosoft = QStringLiteral("Microsoft Advertising bulk (*.csv)");

// An answer to the export dialog: sets its controls and presses OK or
// Cancel; returns whether the dialog took it.
using DialogAnswer = std::function<bool(ExportDialog&)>;
// Sets some of the export dialog's controls.
using DialogSetting = std::function<void(ExportDialog&)>;

// Answers the export dialog without showing it: each answer sets the
// controls as a person would and presses OK or Cancel.
class StubAsker final : public ExportAsker {
public:
    using Answer = DialogAnswer;

    bool ask(ExportDialog& dialog) override
    {
        ++asked;
        if (answers.empty()) {
            unexpected = true;
            return false;
        }
        const Answer answer = answers.front();
        answers.erase(answers.begin());
        return answer(dialog);
    }

    std::vector<Answer> answers;
    int asked = 0;
    bool unexpected = false;
};

// The dialog's control of that object name, of type T.
template <typename T>
T& control(ExportDialog& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(QLatin1String(name));
    if (!found)
        throw std::logic_error(std::string("no control ") + name);
    return *found;
}

QPushButton& button(ExportDialog& dialog, QDialogButtonBox::StandardButton which);

// Sets the controls, then presses OK.
DialogAnswer pressOk(DialogSetting set = {});
DialogAnswer pressCancel();

// The match types' boxes.
void tick(ExportDialog& dialog, bool broad, bool phrase, bool exact);

// The text of the label of that object name.
QString label(ExportDialog& dialog, const char* name);
// The text of the preview of the file's first rows.
QString preview(ExportDialog& dialog);

PaddedLines column(const std::vector<std::string>& lines);

// The window's fixture, its export dialog answered by a stub too. A suite
// of exports through the window derives from this beside QObject and calls
// setUp() from its init() and tearDown() from its cleanup().
class ExportFixture : protected Form1Fixture {
protected:
    void setUp();
    void tearDown();

    // Fills columns 1 and 2 with "a b" / "x y", each Use box ticked.
    void fillTwoColumns();
    std::vector<PaddedLines> twoColumns() const;
    // Clicks GO; the save dialog answers path with the entry filter.
    void go(const std::optional<QString>& answer, const QString& filter);
    bool exporting();
    void waitForTheExportsEnd();

    std::optional<StubAsker> asker_;
};

} // namespace quorlen::test
