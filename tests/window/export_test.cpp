// Exports to the ad platforms' files: the save dialog's export entries, the
// export dialog, and the export written on its own thread while the window
// stays live, with the run's Cancel, close and failures.

#include "form1.h"

#include "application.h"
#include "engine/figures/progress_meter.h"
#include "engine/limits/row_limits.h"
#include "engine/rows/row_sequence.h"
#include "engine/sequence/column_orders.h"
#include "export_dialog.h"
#include "export_run.h"
#include "test_support.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <string>
#include <vector>

using quorlen::ExportDialog;
using quorlen::FileFormat;
using quorlen::MatchType;
using quorlen::test::StubChooser;

namespace {

const QString kTextFiles = QStringLiteral("Text files (*.txt)");
const QString kAllFiles = QStringLiteral("All files (*)");
const QString kMatchTypes = QStringLiteral("Keywords with match types (*.txt)");
const QString kGoogle = QStringLiteral("Google Ads Editor (*.csv)");
const QString kMicrosoft = QStringLiteral("Microsoft Advertising bulk (*.csv)");

// Answers the export dialog without showing it: each answer sets the
// controls as a person would and presses OK or Cancel.
class StubAsker final : public quorlen::ExportAsker {
public:
    using Answer = std::function<bool(ExportDialog&)>;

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

template <typename T>
T& control(ExportDialog& dialog, const char* name)
{
    T* found = dialog.findChild<T*>(QLatin1String(name));
    if (!found)
        throw std::logic_error(std::string("no control ") + name);
    return *found;
}

QPushButton& button(ExportDialog& dialog, QDialogButtonBox::StandardButton which)
{
    return *control<QDialogButtonBox>(dialog, "buttons").button(which);
}

// Sets the controls, then presses OK; answers whether the dialog took it.
StubAsker::Answer pressOk(std::function<void(ExportDialog&)> set = {})
{
    return [set](ExportDialog& dialog) {
        if (set)
            set(dialog);
        button(dialog, QDialogButtonBox::Ok).click();
        return dialog.result() == QDialog::Accepted;
    };
}

StubAsker::Answer pressCancel()
{
    return [](ExportDialog& dialog) {
        button(dialog, QDialogButtonBox::Cancel).click();
        return dialog.result() == QDialog::Accepted;
    };
}

void tick(ExportDialog& dialog, bool broad, bool phrase, bool exact)
{
    control<QCheckBox>(dialog, "broad").setChecked(broad);
    control<QCheckBox>(dialog, "phrase").setChecked(phrase);
    control<QCheckBox>(dialog, "exact").setChecked(exact);
}

quorlen::PaddedLines column(const std::vector<std::string>& lines)
{
    quorlen::PaddedLines padded;
    for (const std::string& line : lines)
        padded.append(line);
    return padded;
}

QString label(ExportDialog& dialog, const char* name)
{
    return control<QLabel>(dialog, name).text();
}

// The rows in every order of the columns, as a separate export of each
// order would write them, the file's header only once at the start.
QByteArray rowsInEveryOrder(const std::vector<quorlen::PaddedLines>& columns, quorlen::RowFormat format)
{
    const std::optional<std::size_t> adGroupColumn = format.adGroupColumn;
    std::string bytes;
    for (std::uint64_t i = 0; i < quorlen::columnOrderCount(columns.size()); ++i) {
        const quorlen::ColumnOrder order = quorlen::columnOrder(columns.size(), i);
        std::vector<quorlen::PaddedLines> arranged;
        for (const std::size_t given : order)
            arranged.push_back(columns[given]);
        // The ad group's list names it wherever it stands.
        if (adGroupColumn)
            format.adGroupColumn = quorlen::positionIn(order, *adGroupColumn);
        format.header = i == 0;
        const quorlen::RowSequence rows(arranged, format);
        bytes += rows.lines(0, rows.lineCount().low64());
    }
    return QByteArray::fromStdString(bytes);
}

} // namespace

class ExportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void saveDialogEntriesAndSuffix();
    void firstTwoEntriesRunTheWindowsOwnRun_data();
    void firstTwoEntriesRunTheWindowsOwnRun();
    void exportWritesTheRows_data();
    void exportWritesTheRows();
    void exportInEveryOrderWritesEachOrder_data();
    void exportInEveryOrderWritesEachOrder();
    void cancelDuringAnExportLeavesWholeRows();
    void closingDuringAnExportWaitsForItsEnd();
    void closingDuringAFailingExportWaitsForTheErrorBox();
    void failuresShowTheFileAndReturnToGo_data();
    void failuresShowTheFileAndReturnToGo();
    void cancelledExportDialogTouchesNoFile();
    void formatErrorStaysInTheDialogAndWritesNothing();
    void choicesLastForTheWindowsLifetime();

    void dialogShowsRowsAndLimits();
    void dialogShowsEveryOrdersFigures();
    void dialogKeepsOneColumnsOrderTick();
    void dialogRefusesFormatsTheFileCannotTake_data();
    void dialogRefusesFormatsTheFileCannotTake();
    void dialogKeyboard();
    void dialogNamesForScreenReaders_data();
    void dialogNamesForScreenReaders();

private:
    TForm1& form() { return *form_; }
    QString path(const QString& name) const { return dir_->filePath(name); }
    QByteArray contents(const QString& file) const;
    // Fills columns 1 and 2 with "a b" / "x y", each Use box ticked.
    void fillTwoColumns();
    std::vector<quorlen::PaddedLines> twoColumns() const;
    // Clicks GO; the save dialog answers path with the entry filter.
    void go(const std::optional<QString>& answer, const QString& filter);
    bool exporting();
    void waitForTheExportsEnd();

    std::optional<QTemporaryDir> dir_;
    std::optional<StubChooser> chooser_;
    std::optional<StubAsker> asker_;
    std::optional<TForm1> form_;
};

void ExportTest::init()
{
    QApplication::setQuitOnLastWindowClosed(false);
    dir_.emplace();
    QVERIFY(dir_->isValid());
    chooser_.emplace();
    asker_.emplace();
    form_.emplace();
    form_->setFileChooser(*chooser_);
    form_->setExportAsker(*asker_);
}

void ExportTest::cleanup()
{
    if (form_)
        waitForTheExportsEnd();
    form_.reset();
    QVERIFY2(chooser_->answers.empty(), "a file dialog the test expected did not open");
    QVERIFY2(asker_->answers.empty(), "an export dialog the test expected did not open");
    QVERIFY2(!asker_->unexpected, "an export dialog opened that the test did not expect");
    asker_.reset();
    chooser_.reset();
    dir_.reset();
}

QByteArray ExportTest::contents(const QString& file) const
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return "<missing>";
    return f.readAll();
}

void ExportTest::fillTwoColumns()
{
    form().Memo1->setPlainText(QStringLiteral("a\nb"));
    form().Memo2->setPlainText(QStringLiteral("x\ny"));
}

std::vector<quorlen::PaddedLines> ExportTest::twoColumns() const
{
    return {column({"a", "b"}), column({"x", "y"})};
}

void ExportTest::go(const std::optional<QString>& answer, const QString& filter)
{
    chooser_->answers.push_back({answer, filter});
    QTest::mouseClick(form().Panel1, Qt::LeftButton);
}

bool ExportTest::exporting()
{
    const auto children = form().children();
    return std::any_of(children.begin(), children.end(),
                       [](QObject* child) { return dynamic_cast<quorlen::ExportRun*>(child) != nullptr; });
}

void ExportTest::waitForTheExportsEnd()
{
    QTRY_VERIFY_WITH_TIMEOUT(!exporting(), 60000);
}

void ExportTest::saveDialogEntriesAndSuffix()
{
    QFileDialog* save = form().SaveDialog1;
    QCOMPARE(save->nameFilters(), (QStringList{kTextFiles, kAllFiles, kMatchTypes, kGoogle, kMicrosoft}));
    QCOMPARE(save->selectedNameFilter(), kTextFiles);
    QCOMPARE(save->defaultSuffix(), QStringLiteral("txt"));

    const std::pair<QString, QString> suffixes[] = {
        {kGoogle, "csv"}, {kAllFiles, "txt"}, {kMicrosoft, "csv"}, {kMatchTypes, "txt"}, {kTextFiles, "txt"}};
    // The dialog opens on the entry chosen last time.
    for (const auto& [filter, suffix] : suffixes) {
        save->selectNameFilter(filter);
        save->show();
        QCOMPARE(save->defaultSuffix(), suffix);
        save->hide();
    }
    // Picked by hand in the dialog's list of file types.
    save->show();
    auto* types = save->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(types);
    types->setFocus();
    for (const auto& [filter, suffix] : suffixes) {
        QTest::keyClick(types, Qt::Key_Home);
        for (int i = 0; i < types->findText(filter); ++i)
            QTest::keyClick(types, Qt::Key_Down);
        QCOMPARE(types->currentText(), filter);
        QCOMPARE(save->defaultSuffix(), suffix);
    }
    save->hide();
}

void ExportTest::firstTwoEntriesRunTheWindowsOwnRun_data()
{
    QTest::addColumn<QString>("filter");
    QTest::newRow("text files") << kTextFiles;
    QTest::newRow("all files") << kAllFiles;
}

void ExportTest::firstTwoEntriesRunTheWindowsOwnRun()
{
    QFETCH(QString, filter);
    fillTwoColumns();
    const QString out = path(QStringLiteral("out.csv"));
    quorlen::test::writeBytes(out, "older and longer content that must go");
    QString captionDuringRun;
    QTimer::singleShot(0, this, [&] { captionDuringRun = form().Panel1->text(); });
    go(out, filter);

    // The run took place inside the click, as ever.
    QCOMPARE(captionDuringRun, QStringLiteral("Cancel"));
    QCOMPARE(contents(out), QByteArray("a x\r\na y\r\nb x\r\nb y\r\n"));
    QCOMPARE(asker_->asked, 0);
    QVERIFY(!exporting());
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 100%"));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
}

void ExportTest::exportWritesTheRows_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("file");
    QTest::addColumn<StubAsker::Answer>("answer");
    QTest::addColumn<quorlen::RowFormat>("expected");

    quorlen::RowFormat lines;
    lines.matches = {MatchType::Phrase, MatchType::Exact};
    QTest::newRow("keywords with match types")
        << kMatchTypes << "keywords.txt" << pressOk([](ExportDialog& d) { tick(d, false, true, true); }) << lines;

    quorlen::RowFormat google;
    google.file = FileFormat::GoogleAds;
    google.matches = {MatchType::Broad, MatchType::Exact};
    google.campaign = "Shoes";
    google.adGroupColumn = 1;
    QTest::newRow("Google Ads, ad group from column 2")
        << kGoogle << "google.csv" << pressOk([](ExportDialog& d) {
               tick(d, true, false, true);
               control<QLineEdit>(d, "campaign").setText(QStringLiteral("Shoes"));
               control<QComboBox>(d, "adGroupSource").setCurrentIndex(2);
           })
        << google;

    quorlen::RowFormat microsoft;
    microsoft.file = FileFormat::MicrosoftAds;
    microsoft.matches = {MatchType::Exact};
    microsoft.negative = true;
    microsoft.campaign = "microsoft"; // the file's base name
    microsoft.adGroup = "Boots";
    QTest::newRow("Microsoft Advertising, negative exact, named ad group")
        << kMicrosoft << "microsoft.csv" << pressOk([](ExportDialog& d) {
               tick(d, false, false, true);
               control<QCheckBox>(d, "negative").setChecked(true);
               control<QLineEdit>(d, "adGroup").setText(QStringLiteral("Boots"));
           })
        << microsoft;
}

void ExportTest::exportWritesTheRows()
{
    QFETCH(QString, filter);
    QFETCH(QString, file);
    QFETCH(StubAsker::Answer, answer);
    QFETCH(quorlen::RowFormat, expected);
    fillTwoColumns();
    const QString out = path(file);
    quorlen::test::writeBytes(out, std::string(4096, 'o'));
    asker_->answers.push_back(answer);
    go(out, filter);
    waitForTheExportsEnd();

    const quorlen::RowSequence rows(twoColumns(), expected);
    QCOMPARE(contents(out), QByteArray::fromStdString(rows.lines(0, rows.lineCount().low64())));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 100%"));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    go(std::nullopt, {}); // idle again: the next click is a GO
    QCOMPARE(chooser_->showings.size(), std::size_t{2});
}

void ExportTest::exportInEveryOrderWritesEachOrder_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<StubAsker::Answer>("answer");
    QTest::addColumn<quorlen::RowFormat>("expected");

    quorlen::RowFormat lines;
    lines.matches = {MatchType::Broad, MatchType::Exact};
    QTest::newRow("keywords with match types")
        << kMatchTypes << pressOk([](ExportDialog& d) {
               tick(d, true, false, true);
               control<QCheckBox>(d, "everyOrder").setChecked(true);
           })
        << lines;

    quorlen::RowFormat google;
    google.file = FileFormat::GoogleAds;
    google.matches = {MatchType::Phrase};
    google.campaign = "Shoes";
    google.adGroupColumn = 1;
    QTest::newRow("Google Ads, ad group from column 2")
        << kGoogle << pressOk([](ExportDialog& d) {
               tick(d, false, true, false);
               control<QCheckBox>(d, "everyOrder").setChecked(true);
               control<QLineEdit>(d, "campaign").setText(QStringLiteral("Shoes"));
               control<QComboBox>(d, "adGroupSource").setCurrentIndex(2);
           })
        << google;

    quorlen::RowFormat microsoft;
    microsoft.file = FileFormat::MicrosoftAds;
    microsoft.matches = {MatchType::Exact};
    microsoft.campaign = "out";
    microsoft.adGroup = "Boots";
    QTest::newRow("Microsoft Advertising, named ad group")
        << kMicrosoft << pressOk([](ExportDialog& d) {
               tick(d, false, false, true);
               control<QCheckBox>(d, "everyOrder").setChecked(true);
               control<QLineEdit>(d, "adGroup").setText(QStringLiteral("Boots"));
           })
        << microsoft;
}

void ExportTest::exportInEveryOrderWritesEachOrder()
{
    QFETCH(QString, filter);
    QFETCH(StubAsker::Answer, answer);
    QFETCH(quorlen::RowFormat, expected);
    // Three lists of different lengths: six orders, no two alike.
    fillTwoColumns();
    form().Memo3->setPlainText(QStringLiteral("p\nq\nr"));
    form().CheckBox3->setChecked(true);
    const QString out = path(QStringLiteral("out.txt"));
    asker_->answers.push_back(answer);
    go(out, filter);
    waitForTheExportsEnd();

    const std::vector<quorlen::PaddedLines> columns{column({"a", "b"}), column({"x", "y"}), column({"p", "q", "r"})};
    QCOMPARE(contents(out), rowsInEveryOrder(columns, expected));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 100%"));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
}

void ExportTest::cancelDuringAnExportLeavesWholeRows()
{
    // 24 million rows: far more than a Cancel lets through.
    QString keywords;
    for (int i = 0; i < 200; ++i)
        keywords += QStringLiteral("kw%1\n").arg(i);
    for (QPlainTextEdit* memo : {form().Memo1, form().Memo2, form().Memo3})
        memo->setPlainText(keywords);
    form().CheckBox3->setChecked(true);
    const QString out = path(QStringLiteral("many.txt"));
    asker_->answers.push_back(pressOk([](ExportDialog& d) { tick(d, true, true, true); }));

    // Cancel as soon as the first figure shows.
    QString captionDuringExport;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (form().Label2->text() == QStringLiteral("Done: 0%"))
            return;
        watcher.stop();
        captionDuringExport = form().Panel1->text();
        QTest::mouseClick(form().Panel1, Qt::LeftButton);
        QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
        go(std::nullopt, {}); // a GO while the export stops is ignored
    });
    watcher.start(0);
    go(out, kMatchTypes);
    QCOMPARE(form().Panel1->text(), QStringLiteral("Cancel"));
    waitForTheExportsEnd();
    QCOMPARE(captionDuringExport, QStringLiteral("Cancel"));
    QCOMPARE(chooser_->showings.size(), std::size_t{1});
    chooser_->answers.clear();

    std::vector<quorlen::PaddedLines> columns(3);
    for (int i = 0; i < 200; ++i) {
        for (auto& c : columns)
            c.append("kw" + std::to_string(i));
    }
    quorlen::RowFormat format;
    format.matches = {MatchType::Broad, MatchType::Phrase, MatchType::Exact};
    const quorlen::RowSequence rows(columns, format);
    const QByteArray written = contents(out);
    // The rows whose bytes the file holds, found by bisection.
    std::uint64_t low = 0;
    std::uint64_t high = rows.lineCount().low64();
    while (low < high) {
        const std::uint64_t mid = (low + high + 1) / 2;
        if (rows.bytesBefore(mid) <= quorlen::WideCount(static_cast<std::uint64_t>(written.size())))
            low = mid;
        else
            high = mid - 1;
    }
    QCOMPARE(rows.bytesBefore(low), quorlen::WideCount(static_cast<std::uint64_t>(written.size())));
    QVERIFY(low > 0);
    QVERIFY(low < rows.lineCount().low64());
    QVERIFY(written.endsWith(QByteArray::fromStdString(rows.lines(low - 1, 1))));
    QVERIFY(written.startsWith(QByteArray::fromStdString(rows.lines(0, 3))));

    quorlen::ProgressMeter meter(rows.lineCount().toDouble(), ".");
    meter.addLines(low);
    QCOMPARE(form().Label2->text().toStdString(), std::string(meter.text()));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    go(std::nullopt, {}); // idle again
    QCOMPARE(chooser_->showings.size(), std::size_t{2});
}

void ExportTest::closingDuringAnExportWaitsForItsEnd()
{
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    fillTwoColumns();
    const QString out = path(QStringLiteral("out.txt"));
    asker_->answers.push_back(pressOk());
    go(out, kMatchTypes);
    QVERIFY(exporting());
    form().close();
    QVERIFY(form().isVisible());

    QTRY_VERIFY(!form().isVisible());
    QVERIFY(!exporting());
    quorlen::RowFormat format;
    format.matches = {MatchType::Broad};
    const quorlen::RowSequence rows(twoColumns(), format);
    QCOMPARE(contents(out), QByteArray::fromStdString(rows.lines(0, 4)));

    // Closing, then Cancel: the export stops and the window closes.
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    asker_->answers.push_back(pressOk());
    go(out, kMatchTypes);
    form().close();
    QTest::mouseClick(form().Panel1, Qt::LeftButton);
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    QTRY_VERIFY(!form().isVisible());
}

void ExportTest::closingDuringAFailingExportWaitsForTheErrorBox()
{
    form().show();
    QVERIFY(QTest::qWaitForWindowExposed(&form()));
    fillTwoColumns();
    quorlen::test::ErrorBoxCatcher catcher;
    bool visibleWithTheBox = false;
    catcher.whenSeen = [&] { visibleWithTheBox = form().isVisible(); };
    asker_->answers.push_back(pressOk());
    go(QStringLiteral("/dev/full"), kMatchTypes);
    form().close();

    QTRY_COMPARE(catcher.boxes.size(), std::size_t{1});
    QCOMPARE(catcher.boxes.front().text, QStringLiteral("Cannot write file /dev/full: No space left on device."));
    QVERIFY(visibleWithTheBox);
    QTRY_VERIFY(!form().isVisible());
}

void ExportTest::failuresShowTheFileAndReturnToGo_data()
{
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("message");

    QTest::newRow("folder missing") << QStringLiteral("/no/such/folder/out.csv")
                                    << QStringLiteral("Cannot create file /no/such/folder/out.csv: No such file or directory.");
    QTest::newRow("disk full") << QStringLiteral("/dev/full")
                               << QStringLiteral("Cannot write file /dev/full: No space left on device.");
}

void ExportTest::failuresShowTheFileAndReturnToGo()
{
    QFETCH(QString, out);
    QFETCH(QString, message);
    fillTwoColumns();
    form().Label2->setText(QStringLiteral("Done: 50%"));
    quorlen::test::ErrorBoxCatcher catcher;
    asker_->answers.push_back(pressOk([](ExportDialog& d) {
        control<QLineEdit>(d, "adGroup").setText(QStringLiteral("Group"));
    }));
    go(out, kGoogle);

    QTRY_COMPARE(catcher.boxes.size(), std::size_t{1});
    QCOMPARE(catcher.boxes.front().title, QStringLiteral("Quorlen"));
    QCOMPARE(catcher.boxes.front().text, message);
    QCOMPARE(catcher.boxes.front().icon, QMessageBox::Critical);
    QVERIFY(!exporting());
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%")); // no figure the file does not hold
    go(std::nullopt, {}); // the next click is a GO
    QCOMPARE(chooser_->showings.size(), std::size_t{2});
}

void ExportTest::cancelledExportDialogTouchesNoFile()
{
    form().Memo1->setPlainText(QStringLiteral("a"));
    const QString first = path(QStringLiteral("first.txt"));
    go(first, kTextFiles);
    form().Label2->setText(QStringLiteral("marker"));
    const QString out = path(QStringLiteral("out.csv"));
    quorlen::test::writeBytes(out, "old");
    asker_->answers.push_back([](ExportDialog& d) {
        tick(d, false, true, false);
        control<QLineEdit>(d, "campaign").setText(QStringLiteral("Forgotten"));
        return pressCancel()(d);
    });
    go(out, kGoogle);

    QCOMPARE(contents(out), QByteArray("old"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), (QStringList{"first.txt", "out.csv"}));
    QVERIFY(!exporting());
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
    QCOMPARE(form().Label2->text(), QStringLiteral("marker"));
    QVERIFY(!form().CheckBox2->isChecked()); // the untick pass stays, as after a cancelled file dialog

    // The next GO starts where the last confirmed choice left the file
    // dialog, and the export dialog where its last OK left it.
    QString campaign;
    bool phrase = true;
    asker_->answers.push_back([&](ExportDialog& d) {
        campaign = control<QLineEdit>(d, "campaign").text();
        phrase = control<QCheckBox>(d, "phrase").isChecked();
        return pressCancel()(d);
    });
    go(path(QStringLiteral("again.csv")), kMicrosoft);
    QCOMPARE(chooser_->showings.back().selected, QStringList{first});
    QCOMPARE(chooser_->showings.back().nameFilter, kTextFiles);
    QCOMPARE(campaign, QStringLiteral("again"));
    QVERIFY(!phrase);
}

void ExportTest::formatErrorStaysInTheDialogAndWritesNothing()
{
    fillTwoColumns();
    const QString out = path(QStringLiteral("out.csv"));
    QString problem;
    bool accepted = true;
    asker_->answers.push_back([&](ExportDialog& d) {
        // A positive Google Ads keyword without an ad group.
        accepted = pressOk()(d);
        problem = label(d, "problem");
        return pressCancel()(d);
    });
    go(out, kGoogle);

    QVERIFY(!accepted);
    QVERIFY(!problem.isEmpty());
    QVERIFY(!QFile::exists(out));
    QCOMPARE(form().Panel1->text(), QStringLiteral("GO"));
}

void ExportTest::choicesLastForTheWindowsLifetime()
{
    fillTwoColumns();
    form().Memo3->setPlainText(QStringLiteral("p"));
    form().CheckBox3->setChecked(true);
    asker_->answers.push_back(pressOk([](ExportDialog& d) {
        tick(d, false, true, true);
        control<QCheckBox>(d, "negative").setChecked(true);
        control<QCheckBox>(d, "everyOrder").setChecked(true);
        control<QComboBox>(d, "adGroupSource").setCurrentIndex(3); // column 3
    }));
    go(path(QStringLiteral("shoes.csv")), kGoogle);
    waitForTheExportsEnd();

    struct Seen {
        bool broad, phrase, exact, negative, everyOrder;
        QString campaign, adGroupSource;
        QStringList sources;
    } seen{};
    const auto look = [&](ExportDialog& d) {
        seen = {control<QCheckBox>(d, "broad").isChecked(), control<QCheckBox>(d, "phrase").isChecked(),
                control<QCheckBox>(d, "exact").isChecked(), control<QCheckBox>(d, "negative").isChecked(),
                control<QCheckBox>(d, "everyOrder").isChecked(), control<QLineEdit>(d, "campaign").text(),
                control<QComboBox>(d, "adGroupSource").currentText(), {}};
        auto& sources = control<QComboBox>(d, "adGroupSource");
        for (int i = 0; i < sources.count(); ++i)
            seen.sources << sources.itemText(i);
    };
    // An untouched campaign follows the file's name; column 3 still takes part.
    asker_->answers.push_back([&](ExportDialog& d) {
        look(d);
        control<QLineEdit>(d, "campaign").setText(QStringLiteral("Summer"));
        return pressOk()(d);
    });
    go(path(QStringLiteral("boots.csv")), kGoogle);
    waitForTheExportsEnd();
    QVERIFY(!seen.broad && seen.phrase && seen.exact && seen.negative && seen.everyOrder);
    QCOMPARE(seen.campaign, QStringLiteral("boots"));
    QCOMPARE(seen.adGroupSource, QStringLiteral("The keywords of column 3"));

    // A campaign typed in stays; column 3 left out: its ad group choice goes.
    form().CheckBox3->setChecked(false);
    asker_->answers.push_back([&](ExportDialog& d) {
        look(d);
        return pressCancel()(d);
    });
    go(path(QStringLiteral("sandals.csv")), kMicrosoft);
    QCOMPARE(seen.campaign, QStringLiteral("Summer"));
    QVERIFY(seen.everyOrder);
    QCOMPARE(seen.adGroupSource, QStringLiteral("The name below"));
    QCOMPARE(seen.sources, (QStringList{"The name below", "The keywords of column 1", "The keywords of column 2"}));
}

void ExportTest::dialogShowsRowsAndLimits()
{
    // Joined by a space: 87 characters, 11 words, 101 characters.
    const std::string k85(85, 'k');
    const std::string k99(99, 'n');
    const quorlen::ExportColumns columns{{column({"a", k85, "w w w w w w w w w w", k99}), column({"x", "y"})}, {0, 2}};
    ExportDialog dialog(FileFormat::GoogleAds, columns, QStringLiteral("file"), {}, nullptr);

    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 8"));
    QCOMPARE(label(dialog, "over80Chars"), QStringLiteral("Google Ads, over 80 characters: 4"));
    QCOMPARE(label(dialog, "over10Words"), QStringLiteral("Google Ads, over 10 words: 2"));
    QCOMPARE(label(dialog, "over100Chars"), QStringLiteral("Microsoft Advertising, over 100 characters: 2"));
    QCOMPARE(control<QLineEdit>(dialog, "campaign").text(), QStringLiteral("file"));
    QVERIFY(button(dialog, QDialogButtonBox::Ok).isEnabled());

    // Every match type is a row of its own.
    control<QCheckBox>(dialog, "exact").setChecked(true);
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 16"));
    QCOMPARE(label(dialog, "over80Chars"), QStringLiteral("Google Ads, over 80 characters: 8"));
    QCOMPARE(label(dialog, "over100Chars"), QStringLiteral("Microsoft Advertising, over 100 characters: 4"));

    tick(dialog, false, false, false);
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 0"));
    QVERIFY(!button(dialog, QDialogButtonBox::Ok).isEnabled());
    control<QCheckBox>(dialog, "phrase").setChecked(true);
    QVERIFY(button(dialog, QDialogButtonBox::Ok).isEnabled());

    // The ad group's name is only asked for when no column names it.
    auto& sources = control<QComboBox>(dialog, "adGroupSource");
    QCOMPARE(sources.count(), 3);
    QCOMPARE(sources.itemText(2), QStringLiteral("The keywords of column 3"));
    QVERIFY(control<QLineEdit>(dialog, "adGroup").isEnabled());
    sources.setCurrentIndex(2);
    QVERIFY(!control<QLineEdit>(dialog, "adGroup").isEnabled());
}

void ExportTest::dialogShowsEveryOrdersFigures()
{
    // Joined by a space: 87 characters, 11 words, 101 characters, with one
    // or two more parts.
    const std::string k85(85, 'k');
    const std::string k99(99, 'n');
    const quorlen::ExportColumns columns{
        {column({"a", k85, "w w w w w w w w w w", k99}), column({"x", "y"}), column({"", "zz"})}, {0, 2, 4}};
    ExportDialog dialog(FileFormat::GoogleAds, columns, QStringLiteral("file"), {}, nullptr);
    auto& everyOrder = control<QCheckBox>(dialog, "everyOrder");
    QVERIFY(everyOrder.isEnabled());
    QVERIFY(!everyOrder.isChecked());
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 16"));

    // Every figure counts the rows of all orders, as the engine counts them
    // order by order.
    everyOrder.setChecked(true);
    control<QCheckBox>(dialog, "exact").setChecked(true);
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 192 (6 column orders)"));
    quorlen::RowFormat format;
    format.file = FileFormat::GoogleAds;
    format.matches = {MatchType::Broad, MatchType::Exact};
    const quorlen::LimitCounts all = quorlen::rowLimitCounts(columns.lines, format, quorlen::ColumnOrders::All,
                                                             {quorlen::WideCount(), quorlen::WideCount(192)});
    const auto text = [](const quorlen::WideCount& count) { return QString::fromStdString(count.toString()); };
    QCOMPARE(label(dialog, "over80Chars"), QStringLiteral("Google Ads, over 80 characters: ") + text(all.over80Chars));
    QCOMPARE(label(dialog, "over10Words"), QStringLiteral("Google Ads, over 10 words: ") + text(all.over10Words));
    QCOMPARE(label(dialog, "over100Chars"),
             QStringLiteral("Microsoft Advertising, over 100 characters: ") + text(all.over100Chars));
    QCOMPARE(label(dialog, "over80Chars"), QStringLiteral("Google Ads, over 80 characters: 96"));

    everyOrder.setChecked(false);
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 32"));
    QCOMPARE(label(dialog, "over80Chars"), QStringLiteral("Google Ads, over 80 characters: 16"));

    // Five lists of 100,000 lines: beyond 64 bits, told exactly, and at once.
    std::vector<quorlen::PaddedLines> big(5);
    for (int i = 0; i < 100000; ++i) {
        for (quorlen::PaddedLines& lines : big)
            lines.append("kw" + std::to_string(i));
    }
    const quorlen::ExportColumns many{std::move(big), {0, 1, 2, 3, 4}};
    quorlen::ExportChoices last;
    last.everyOrder = true;
    ExportDialog large(FileFormat::Lines, many, QStringLiteral("file"), last, nullptr);
    QCOMPARE(label(large, "rows"), QStringLiteral("Rows to write: 1200000000000000000000000000 (120 column orders)"));
}

void ExportTest::dialogKeepsOneColumnsOrderTick()
{
    // One column has one order: the box waits, ticked, for an export of more.
    const quorlen::ExportColumns columns{{column({"a", "b"})}, {1}};
    quorlen::ExportChoices last;
    last.everyOrder = true;
    ExportDialog dialog(FileFormat::Lines, columns, QStringLiteral("file"), last, nullptr);
    QVERIFY(!control<QCheckBox>(dialog, "everyOrder").isEnabled());
    QVERIFY(control<QCheckBox>(dialog, "everyOrder").isChecked());
    QCOMPARE(label(dialog, "rows"), QStringLiteral("Rows to write: 2"));
    QVERIFY(pressOk()(dialog));
    QVERIFY(dialog.choices().everyOrder);
    const auto rows = dialog.takeRows();
    QVERIFY(rows);
    QCOMPARE(rows->lineCount(), quorlen::WideCount(2));
}

void ExportTest::dialogRefusesFormatsTheFileCannotTake_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("adGroup");
    QTest::addColumn<int>("adGroupSource");
    QTest::addColumn<bool>("negative");

    QTest::newRow("an empty line in the ad group's column")
        << static_cast<int>(FileFormat::GoogleAds) << QString() << 2 << false;
    QTest::newRow("a positive Google Ads keyword without ad group")
        << static_cast<int>(FileFormat::GoogleAds) << QString() << 0 << false;
    QTest::newRow("a broad negative for Microsoft Advertising")
        << static_cast<int>(FileFormat::MicrosoftAds) << QStringLiteral("Group") << 0 << true;
}

void ExportTest::dialogRefusesFormatsTheFileCannotTake()
{
    QFETCH(int, format);
    QFETCH(QString, adGroup);
    QFETCH(int, adGroupSource);
    QFETCH(bool, negative);
    const quorlen::ExportColumns columns{{column({"a"}), column({"x", "", "y"})}, {0, 1}};
    ExportDialog dialog(static_cast<FileFormat>(format), columns, QStringLiteral("file"), {}, nullptr);
    control<QLineEdit>(dialog, "adGroup").setText(adGroup);
    control<QComboBox>(dialog, "adGroupSource").setCurrentIndex(adGroupSource);
    control<QCheckBox>(dialog, "negative").setChecked(negative);

    QVERIFY(!pressOk()(dialog));
    QVERIFY(!label(dialog, "problem").isEmpty());
    QVERIFY(!dialog.takeRows());
}

void ExportTest::dialogKeyboard()
{
    const quorlen::ExportColumns columns{{column({"a"}), column({"x"})}, {0, 1}};
    const auto open = [&](ExportDialog& dialog) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
    };
    {
        ExportDialog dialog(FileFormat::MicrosoftAds, columns, QStringLiteral("file"), {}, nullptr);
        open(dialog);
        QCOMPARE(QApplication::focusWidget(), &control<QCheckBox>(dialog, "broad"));
        // Tab goes through the controls in the order they are read.
        QStringList order;
        for (int i = 0; i < 10; ++i) {
            order << QApplication::focusWidget()->objectName() + QApplication::focusWidget()->accessibleName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, (QStringList{"broad", "phrase", "exact", "negative", "everyOrderAlso in every column order",
                                     "campaignCampaign",
                                     "adGroupSourceAd group", "adGroupAd group name", "", ""}));
        QCOMPARE(QApplication::focusWidget(), &control<QCheckBox>(dialog, "broad"));
        // Mnemonics reach every field.
        QTest::keyClick(&dialog, Qt::Key_M, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), &control<QLineEdit>(dialog, "adGroup"));
        QTest::keyClick(&dialog, Qt::Key_C, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), &control<QLineEdit>(dialog, "campaign"));
        QTest::keyClick(&dialog, Qt::Key_P, Qt::AltModifier);
        QTRY_VERIFY(control<QCheckBox>(dialog, "phrase").isChecked());
        QTest::keyClick(&dialog, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(control<QCheckBox>(dialog, "everyOrder").isChecked());
        // Enter is OK.
        control<QLineEdit>(dialog, "adGroup").setText(QStringLiteral("Group"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(dialog.takeRows());
    }
    {
        ExportDialog dialog(FileFormat::MicrosoftAds, columns, QStringLiteral("file"), {}, nullptr);
        open(dialog);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
}

void ExportTest::dialogNamesForScreenReaders_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("broad") << "broad" << QAccessible::CheckBox << "Broad" << "Write every keyword as a broad match";
    QTest::newRow("phrase") << "phrase" << QAccessible::CheckBox << "Phrase" << "Write every keyword as a phrase match";
    QTest::newRow("exact") << "exact" << QAccessible::CheckBox << "Exact" << "Write every keyword as an exact match";
    QTest::newRow("negative") << "negative" << QAccessible::CheckBox << "Negative keywords"
                              << "Write the keywords as negative keywords";
    QTest::newRow("everyOrder") << "everyOrder" << QAccessible::CheckBox << "Also in every column order"
                                << "Write the rows once for every order of the columns, each column's ad group "
                                   "following it";
    QTest::newRow("campaign") << "campaign" << QAccessible::EditableText << "Campaign"
                              << "The campaign every row belongs to";
    // A combo box is named by its current item on Linux; its label comes as a relation.
    QTest::newRow("adGroupSource") << "adGroupSource" << QAccessible::ComboBox << "The name below"
                                   << "Name the ad group below, or take it from the keywords of a column";
    QTest::newRow("adGroup") << "adGroup" << QAccessible::EditableText << "Ad group name"
                             << "The ad group every row belongs to";
    QTest::newRow("rows") << "rows" << QAccessible::StaticText << "Rows to write: 2" << "Rows the export will write";
    QTest::newRow("over80Chars") << "over80Chars" << QAccessible::StaticText << "Google Ads, over 80 characters: 0"
                                 << "Google Ads takes keywords of at most 80 characters";
    QTest::newRow("over10Words") << "over10Words" << QAccessible::StaticText << "Google Ads, over 10 words: 0"
                                 << "Google Ads takes keywords of at most 10 words";
    QTest::newRow("over100Chars") << "over100Chars" << QAccessible::StaticText
                                  << "Microsoft Advertising, over 100 characters: 0"
                                  << "Microsoft Advertising takes keywords of at most 100 characters";
}

void ExportTest::dialogNamesForScreenReaders()
{
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);
    const quorlen::ExportColumns columns{{column({"a", "b"})}, {0}};
    ExportDialog dialog(FileFormat::GoogleAds, columns, QStringLiteral("file"), {}, nullptr);
    auto* widget = dialog.findChild<QWidget*>(control);
    QVERIFY(widget);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(iface);
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    // A field's label names it and reaches it by its mnemonic.
    if (role == QAccessible::EditableText || role == QAccessible::ComboBox) {
        auto* fields = dialog.findChild<QFormLayout*>();
        QVERIFY(fields);
        auto* caption = qobject_cast<QLabel*>(fields->labelForField(widget));
        QVERIFY(caption);
        QCOMPARE(caption->buddy(), widget);
        QVERIFY(caption->text().contains(QLatin1Char('&')));
        const auto labels = iface->relations(QAccessible::Label);
        QVERIFY(std::any_of(labels.begin(), labels.end(),
                            [caption](const auto& relation) { return relation.first->object() == caption; }));
    }
}

QUORLEN_TEST_MAIN(ExportTest)
#include "export_test.moc"
