// Files dragged from a file manager onto a column load as its Load button
// does; text and anything that is not a local file drop as text always has.

#include "form1.h"

#include "application.h"
#include "column_dialog.h"
#include "test_support.h"

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <optional>

class FileDropTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void oneFileLoadsLikeLoad();
    void severalFilesFillColumnsToTheRight_data();
    void severalFilesFillColumnsToTheRight();
    void aFileThatCannotBeRead();
    void tablesAndUtf16LoadAsLoadDoes();
    void textAndRemoteAddressesDropAsText_data();
    void textAndRemoteAddressesDropAsText();

private:
    TForm1& form() { return *form_; }
    QString file(const QString& name, std::string_view bytes) const;
    QPlainTextEdit* memo(int column) const;
    // Drags data over the memo of column (1..5) and drops it there; gives
    // whether the drag was taken.
    static bool drop(QPlainTextEdit& memo, const QMimeData& data);
    static QMimeData* filesData(const QStringList& paths);

    std::optional<QTemporaryDir> dir_;
    std::optional<TForm1> form_;
};

void FileDropTest::init()
{
    dir_.emplace();
    QVERIFY(dir_->isValid());
    form_.emplace();
}

void FileDropTest::cleanup()
{
    form_.reset();
    dir_.reset();
}

QString FileDropTest::file(const QString& name, std::string_view bytes) const
{
    quorlen::test::writeBytes(dir_->filePath(name), bytes);
    return dir_->filePath(name);
}

QPlainTextEdit* FileDropTest::memo(int column) const
{
    return form_->findChild<QPlainTextEdit*>(QStringLiteral("Memo%1").arg(column));
}

bool FileDropTest::drop(QPlainTextEdit& memo, const QMimeData& data)
{
    QWidget* viewport = memo.viewport();
    const QPoint at(5, 5);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &dropped);
    return dropped.isAccepted();
}

QMimeData* FileDropTest::filesData(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    // File managers also offer the addresses as text.
    data->setText(QUrl::toStringList(urls).join(QLatin1Char('\n')));
    return data;
}

void FileDropTest::oneFileLoadsLikeLoad()
{
    form().Memo3->setPlainText(QStringLiteral("typed"));
    form().Label2->setText(QStringLiteral("Done: 30%"));
    QSignalSpy changes(form().Memo3, &QPlainTextEdit::textChanged);
    const std::unique_ptr<QMimeData> data(filesData({file(QStringLiteral("k.txt"), "a\r\nb\r\nc")}));

    QVERIFY(drop(*form().Memo3, *data));

    QCOMPARE(form().Memo3->toPlainText(), QStringLiteral("a\nb\nc"));
    QVERIFY(form().CheckBox3->isChecked());
    QCOMPARE(changes.count(), 1);
    QCOMPARE(form().Label1->text(), QStringLiteral("Results: 3"));
    QCOMPARE(form().Label2->text(), QStringLiteral("Done: 0%"));
    form().Memo3->undo(); // one step
    QCOMPARE(form().Memo3->toPlainText(), QStringLiteral("typed"));
}

void FileDropTest::severalFilesFillColumnsToTheRight_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("files");
    QTest::addColumn<QString>("left");  // files left without a column, by name

    QTest::newRow("three files onto column 2") << 2 << 3 << QString();
    QTest::newRow("two files onto column 4: the last column") << 4 << 2 << QString();
    QTest::newRow("three files onto column 4: one left") << 4 << 3 << "f3.txt";
    QTest::newRow("four files onto column 5: three left") << 5 << 4 << "f2.txt, f3.txt, f4.txt";
}

void FileDropTest::severalFilesFillColumnsToTheRight()
{
    QFETCH(int, column);
    QFETCH(int, files);
    QFETCH(QString, left);
    QStringList paths;
    for (int i = 1; i <= files; ++i)
        paths << file(QStringLiteral("f%1.txt").arg(i), std::string(static_cast<std::size_t>(i), 'k'));
    const std::unique_ptr<QMimeData> data(filesData(paths));
    quorlen::test::ErrorBoxCatcher catcher;

    QVERIFY(drop(*memo(column), *data));

    for (int k = 1; k <= 5; ++k) {
        const int nth = k - column + 1;
        const bool loaded = nth >= 1 && nth <= files;
        QCOMPARE(memo(k)->toPlainText(), loaded ? QString(nth, QLatin1Char('k')) : QString());
        QCOMPARE(form().findChild<QCheckBox*>(QStringLiteral("CheckBox%1").arg(k))->isChecked(), k <= 2 || loaded);
    }
    if (left.isEmpty()) {
        QVERIFY(catcher.boxes.empty());
        return;
    }
    QCOMPARE(catcher.boxes.size(), std::size_t{1});
    QCOMPARE(catcher.boxes.front().text,
             QStringLiteral("No column left for ") + dir_->path() + QLatin1Char('/')
                 + left.split(QStringLiteral(", ")).join(QStringLiteral(", ") + dir_->path() + QLatin1Char('/'))
                 + QLatin1Char('.'));
}

void FileDropTest::aFileThatCannotBeRead()
{
    form().Memo2->setPlainText(QStringLiteral("keep"));
    form().CheckBox2->setChecked(false);
    const QString missing = dir_->filePath(QStringLiteral("missing.txt"));
    const std::unique_ptr<QMimeData> data(filesData({missing, file(QStringLiteral("k.txt"), "x")}));
    quorlen::test::ErrorBoxCatcher catcher;

    QVERIFY(drop(*form().Memo2, *data));

    QCOMPARE(catcher.boxes.size(), std::size_t{1});
    QCOMPARE(catcher.boxes.front().text, QStringLiteral("Cannot open file %1.").arg(missing));
    // As after a failed Load: the column is as it was, and the drop ends there.
    QCOMPARE(form().Memo2->toPlainText(), QStringLiteral("keep"));
    QVERIFY(!form().CheckBox2->isChecked());
    QVERIFY(form().Memo3->document()->isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
}

// A table file's column dialog, and its Escape, as for Load; the next
// file still goes to the next column.
void FileDropTest::tablesAndUtf16LoadAsLoadDoes()
{
    quorlen::test::StubColumnChooser columns;
    form().setColumnChooser(columns);
    columns.answers = {[](quorlen::ColumnDialog&) { return false; }, [](quorlen::ColumnDialog&) { return true; }};
    form().Memo2->setPlainText(QStringLiteral("keep"));
    form().CheckBox2->setChecked(false);
    const std::unique_ptr<QMimeData> data(filesData({file(QStringLiteral("skipped.csv"), "Keyword,N\nx,1\n"),
                                                     file(QStringLiteral("u.txt"), std::string("\xFF\xFEr\0\n\0", 6)),
                                                     file(QStringLiteral("k.tsv"), "Keyword\tN\nred\t1\n")}));
    quorlen::test::ErrorBoxCatcher catcher;

    QVERIFY(drop(*form().Memo2, *data));

    QVERIFY(catcher.boxes.empty());
    QCOMPARE(columns.showings.size(), std::size_t{2});
    QCOMPARE(form().Memo2->toPlainText(), QStringLiteral("keep"));
    QVERIFY(!form().CheckBox2->isChecked());
    QCOMPARE(form().Memo3->toPlainText(), QStringLiteral("r\n"));
    QCOMPARE(form().Memo3->toolTip(), QStringLiteral("u.txt: read as UTF-16"));
    QVERIFY(form().CheckBox3->isChecked());
    QCOMPARE(form().Memo4->toPlainText(), QStringLiteral("red"));
    QVERIFY(form().CheckBox4->isChecked());
}

void FileDropTest::textAndRemoteAddressesDropAsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::newRow("text") << "red" << QList<QUrl>{};
    QTest::newRow("remote address") << QString() << QList<QUrl>{QUrl(QStringLiteral("https://tarnwick.example/k.txt"))};
    QTest::newRow("a local file among remote ones")
        << QString() << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/etc/hostname")),
                                    QUrl(QStringLiteral("sftp://tarnwick.example/k.txt"))};
}

void FileDropTest::textAndRemoteAddressesDropAsText()
{
    QFETCH(QString, text);
    QFETCH(QList<QUrl>, urls);
    QMimeData data;
    if (!urls.isEmpty())
        data.setUrls(urls);
    if (!text.isEmpty())
        data.setText(text);
    quorlen::test::ErrorBoxCatcher catcher;

    QVERIFY(drop(*form().Memo4, data));

    QVERIFY(!data.text().isEmpty());
    QCOMPARE(form().Memo4->toPlainText(), data.text());
    QVERIFY(!form().CheckBox4->isChecked());
    QVERIFY(catcher.boxes.empty());
}

QUORLEN_TEST_MAIN(FileDropTest)
#include "file_drop_test.moc"
