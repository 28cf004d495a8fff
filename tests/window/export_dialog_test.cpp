// The export dialog itself: its figures of rows and limits, every order's,
// the formats a file cannot take, its keys and its names for screen readers.

#include "export_fixture.h"

#include "application.h"
#include "engine/limits/row_limits.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

using quorlen::ExportDialog;
using quorlen::FileFormat;
using quorlen::MatchType;
using namespace quorlen::test;

class ExportDialogTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void dialogShowsRowsAndLimits();
    void dialogShowsEveryOrdersFigures();
    void dialogKeepsOneColumnsOrderTick();
    void dialogRefusesFormatsTheFileCannotTake_data();
    void dialogRefusesFormatsTheFileCannotTake();
    void dialogKeyboard();
    void dialogNamesForScreenReaders_data();
    void dialogNamesForScreenReaders();
};

void ExportDialogTest::dialogShowsRowsAndLimits()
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

void ExportDialogTest::dialogShowsEveryOrdersFigures()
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

void ExportDialogTest::dialogKeepsOneColumnsOrderTick()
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

void ExportDialogTest::dialogRefusesFormatsTheFileCannotTake_data()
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

void ExportDialogTest::dialogRefusesFormatsTheFileCannotTake()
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

void ExportDialogTest::dialogKeyboard()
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

void ExportDialogTest::dialogNamesForScreenReaders_data()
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

void ExportDialogTest::dialogNamesForScreenReaders()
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

QUORLEN_TEST_MAIN(ExportDialogTest)
#include "export_dialog_test.moc"
