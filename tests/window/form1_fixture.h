#pragma once

// What the window's suites of its look, its estimate and its Load and Clear
// share: a fresh window for each test, its file dialogs answered by a stub,
// and a folder of its own for the files a test writes.

#include "form1.h"
#include "test_support.h"

#include <QMetaType>
#include <QString>
#include <QTemporaryDir>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QPlainTextEdit;

using Lines = std::vector<std::string>;

Q_DECLARE_METATYPE(Lines)

namespace quorlen::test {

// A suite derives from this beside QObject and calls setUp() from its
// init() and tearDown() from its cleanup().
class Form1Fixture {
protected:
    void setUp();
    void tearDown();

    TForm1& form() { return *form_; }
    QString path(const QString& name) const { return dir_->filePath(name); }
    QString file(const QString& name, std::string_view bytes) const;
    // Clicks the Load button of slot (0..4), answering the dialog with path.
    void loadThrough(int slot, const std::optional<QString>& path);
    QPlainTextEdit* memo(int slot) const;
    QCheckBox* useBox(int slot) const;
    static Lines slotLines(QPlainTextEdit& memo, QCheckBox& box);

    std::optional<QTemporaryDir> dir_;
    std::optional<StubChooser> chooser_;
    std::optional<TForm1> form_;
};

} // namespace quorlen::test
