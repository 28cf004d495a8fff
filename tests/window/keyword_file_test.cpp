#include "ansi_text.h"
#include "application.h"
#include "keyword_file.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <string>

#include <unistd.h>

using namespace std::string_literals;

class KeywordFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void reads_data();
    void reads();
    void cannotOpen_data();
    void cannotOpen();
    void cannotOpenUnreadableFile();
    void exceedsCapacity_data();
    void exceedsCapacity();

private:
    QString path(const QString& name) const { return dir_->filePath(name); }

    std::optional<QTemporaryDir> dir_;
};

void KeywordFileTest::init()
{
    dir_.emplace();
    QVERIFY(dir_->isValid());
}

void KeywordFileTest::reads_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\n") << QStringLiteral("a\nb\nc\n");
    QTest::newRow("LF") << QByteArray("a\nb\nc\n") << QStringLiteral("a\nb\nc\n");
    QTest::newRow("CR") << QByteArray("a\rb\rc\r") << QStringLiteral("a\nb\nc\n");
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << QStringLiteral("a\nb\nc\nd");
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringLiteral("a\n\nb");
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringLiteral("a\n\nb");
    QTest::newRow("two final breaks") << QByteArray("a\r\n\r\n") << QStringLiteral("a\n\n");
    QTest::newRow("no final break") << QByteArray("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("ends at NUL") << QByteArray("a\r\nb\0c\r\nd", 9) << QStringLiteral("a\nb");
    QTest::newRow("NUL first") << QByteArray("\0abc", 4) << QString();
    QTest::newRow("byte-order mark kept")
        << QByteArray("\xEF\xBB\xBF" "a\r\n") << quorlen::textFromBytes("\xEF\xBB\xBF" "a\n");
    QTest::newRow("blanks are kept") << QByteArray("  \r\n\t x \r\n") << QStringLiteral("  \n\t x \n");
    QTest::newRow("utf8 and bad bytes")
        << QByteArray("caf\xC3\xA9\r\ncaf\xE9") << quorlen::textFromBytes("caf\xC3\xA9\ncaf\xE9");
}

void KeywordFileTest::reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    quorlen::test::writeBytes(path("k.txt"), bytes.toStdString());
    QCOMPARE(quorlen::readKeywordFile(path("k.txt")), text);
}

void KeywordFileTest::cannotOpen_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing file") << QStringLiteral("missing.txt");
    QTest::newRow("folder") << QStringLiteral("folder");
    QTest::newRow("missing folder") << QStringLiteral("nowhere/k.txt");
}

void KeywordFileTest::cannotOpen()
{
    QFETCH(QString, name);
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder")));
    try {
        quorlen::readKeywordFile(path(name));
        QFAIL("no error");
    } catch (const quorlen::KeywordFileError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Cannot open file ") + path(name));
    }
}

void KeywordFileTest::cannotOpenUnreadableFile()
{
    if (geteuid() == 0)
        QSKIP("root reads any file");
    quorlen::test::writeBytes(path("secret.txt"), "a\n");
    QVERIFY(QFile::setPermissions(path("secret.txt"), QFile::WriteOwner));
    QVERIFY_THROWS_EXCEPTION(quorlen::KeywordFileError, quorlen::readKeywordFile(path("secret.txt")));
}

void KeywordFileTest::exceedsCapacity_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("fits");

    // The capacity below: 12 bytes, 3 lines, 4 bytes a line.
    QTest::newRow("at every limit") << QByteArray("abcd\nef\r\ngh\n") << true;
    QTest::newRow("too many bytes") << QByteArray("ab\r\ncd\r\nefg\r\n") << false;
    QTest::newRow("bytes past a NUL do not count") << QByteArray("ab\0cdefghijklmnop", 18) << true;
    QTest::newRow("too many lines") << QByteArray("a\nb\nc\nd") << false;
    QTest::newRow("empty last line is no line") << QByteArray("a\nb\nc\n") << true;
    QTest::newRow("empty lines count") << QByteArray("\n\n\n\n") << false;
    QTest::newRow("line too long") << QByteArray("abcde") << false;
    QTest::newRow("line too long before a break") << QByteArray("abcde\n") << false;
}

void KeywordFileTest::exceedsCapacity()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, fits);
    quorlen::test::writeBytes(path("k.txt"), bytes.toStdString());
    const quorlen::MemoCapacity capacity{12, 3, 4};
    try {
        quorlen::readKeywordFile(path("k.txt"), capacity);
        QVERIFY(fits);
    } catch (const quorlen::KeywordFileError& e) {
        QVERIFY2(!fits, e.what());
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Text exceeds memo capacity"));
    }
}

QUORLEN_TEST_MAIN(KeywordFileTest)
#include "keyword_file_test.moc"
