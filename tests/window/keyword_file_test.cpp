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

namespace {

// Text as UTF-16 behind its mark, little- or big-endian.
QByteArray utf16(std::u16string_view text, bool bigEndian)
{
    QByteArray bytes = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
    for (const char16_t unit : text) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
    }
    return bytes;
}

std::u16string repeated(std::u16string_view text, std::size_t times)
{
    std::u16string out;
    for (std::size_t i = 0; i < times; ++i)
        out += text;
    return out;
}

QString nulOnLine(int line)
{
    return QStringLiteral("a NUL character on line %1 ends the list; what follows it is left out").arg(line);
}

} // namespace

class KeywordFileTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void reads_data();
    void reads();
    void cannotOpen_data();
    void cannotOpen();
    void cannotOpenUnreadableFile();
    void refusedUtf16_data();
    void refusedUtf16();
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
    QTest::addColumn<QStringList>("notes");

    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\nc\r\n") << QStringLiteral("a\nb\nc\n") << QStringList();
    QTest::newRow("LF") << QByteArray("a\nb\nc\n") << QStringLiteral("a\nb\nc\n") << QStringList();
    QTest::newRow("CR") << QByteArray("a\rb\rc\r") << QStringLiteral("a\nb\nc\n") << QStringList();
    QTest::newRow("mixed") << QByteArray("a\r\nb\rc\nd") << QStringLiteral("a\nb\nc\nd") << QStringList();
    QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << QStringLiteral("a\n\nb") << QStringList();
    QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringLiteral("a\n\nb") << QStringList();
    QTest::newRow("two final breaks") << QByteArray("a\r\n\r\n") << QStringLiteral("a\n\n") << QStringList();
    QTest::newRow("no final break") << QByteArray("a\r\nb") << QStringLiteral("a\nb") << QStringList();
    QTest::newRow("empty file") << QByteArray() << QString() << QStringList();
    QTest::newRow("ends at NUL") << QByteArray("a\r\nb\0c\r\nd", 9) << QStringLiteral("a\nb")
                                 << QStringList{nulOnLine(2)};
    QTest::newRow("NUL first") << QByteArray("\0abc", 4) << QString() << QStringList{nulOnLine(1)};
    // A mark is a signature, not text: many editors save UTF-8 that way.
    QTest::newRow("UTF-8 byte-order mark dropped")
        << QByteArray("\xEF\xBB\xBF" "a\r\n") << QStringLiteral("a\n") << QStringList();
    QTest::newRow("UTF-8 mark only at the start") << QByteArray("a\n\xEF\xBB\xBF" "b")
                                                  << quorlen::textFromBytes("a\n\xEF\xBB\xBF" "b") << QStringList();
    QTest::newRow("UTF-16 LE with its mark")
        << utf16(u"caf\u00E9\r\n\U0001F600 x\r\n", false) << QStringLiteral(u"caf\u00E9\n\U0001F600 x\n")
        << QStringList{QStringLiteral("read as UTF-16")};
    QTest::newRow("UTF-16 BE with its mark") << utf16(u"a\nb", true) << QStringLiteral("a\nb")
                                             << QStringList{QStringLiteral("read as UTF-16")};
    QTest::newRow("UTF-16 to its U+0000")
        << utf16(std::u16string(u"a\r\nb\0c", 6), false) << QStringLiteral("a\nb")
        << QStringList{QStringLiteral("read as UTF-16"), nulOnLine(2)};
    // Read in pieces: the U+0000 is found beyond the first.
    QTest::newRow("UTF-16 to its U+0000 a few megabytes in")
        << utf16(repeated(u"kw\r\n", 300'000) + std::u16string(1, u'\0') + u"x", false)
        << QString::fromStdU16String(repeated(u"kw\n", 300'000))
        << QStringList{QStringLiteral("read as UTF-16"), nulOnLine(300'001)};
    QTest::newRow("blanks are kept") << QByteArray("  \r\n\t x \r\n") << QStringLiteral("  \n\t x \n")
                                     << QStringList();
    QTest::newRow("utf8 and bad bytes") << QByteArray("caf\xC3\xA9\r\ncaf\xE9")
                                        << quorlen::textFromBytes("caf\xC3\xA9\ncaf\xE9") << QStringList();
}

void KeywordFileTest::reads()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QFETCH(QStringList, notes);
    quorlen::test::writeBytes(path("k.txt"), bytes.toStdString());
    const quorlen::MemoList list = quorlen::readKeywordFile(path("k.txt"));
    QCOMPARE(list.text, text);
    QStringList told;
    for (const std::string& note : list.notes)
        told << QString::fromStdString(note);
    QCOMPARE(told, notes);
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

void KeywordFileTest::refusedUtf16_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");

    QTest::newRow("UTF-16 without a mark")
        << utf16(u"red shoes\r\nblue boots\r\n", false).mid(2)
        << "looks like UTF-16 without a byte-order mark; save it as UTF-8, or as UTF-16 with a mark";
    QTest::newRow("unpaired surrogate") << utf16(std::u16string(u"a\r\n") + char16_t(0xD800) + u"b", false)
                                        << "line 2: an unpaired UTF-16 surrogate (0xD800)";
    QTest::newRow("odd number of bytes") << utf16(u"ab", true) + QByteArray(1, 'c')
                                         << "its last UTF-16 character is cut short (an odd number of bytes)";
}

// Refused by the engine, named as every file that cannot be read.
void KeywordFileTest::refusedUtf16()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    quorlen::test::writeBytes(path("k.txt"), bytes.toStdString());
    try {
        quorlen::readKeywordFile(path("k.txt"));
        QFAIL("no error");
    } catch (const quorlen::KeywordFileError& e) {
        QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Cannot read file %1: %2").arg(path("k.txt"), why));
    }
}

void KeywordFileTest::exceedsCapacity_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("fits");

    // The capacity below: 12 bytes, 3 lines, 4 bytes a line.
    QTest::newRow("at every limit") << QByteArray("abcd\nef\r\ngh\n") << true;
    QTest::newRow("too many bytes") << QByteArray("ab\r\ncd\r\nefg\r\n") << false;
    QTest::newRow("bytes past a NUL do not count") << QByteArray("ab\0cdefghijklmnop", 18) << true;
    QTest::newRow("a UTF-8 mark is no text") << QByteArray("\xEF\xBB\xBF" "abcd\nef\r\ngh\n") << true;
    // Decoded, UTF-16 counts as the UTF-8 it becomes.
    QTest::newRow("UTF-16 at every limit") << utf16(u"abcd\nef\r\ngh\n", false) << true;
    QTest::newRow("UTF-16 one byte over") << utf16(u"abcd\nef\r\ngh\r\n", true) << false;
    QTest::newRow("UTF-16 of two-byte letters fits") << utf16(u"\u00E9\u00E9\n\u00E9\u00E9\n", false) << true;
    QTest::newRow("UTF-16 of two-byte letters over")
        << utf16(u"\u00E9\u00E9\n\u00E9\u00E9\n\u00E9\u00E9", false) << false;
    QTest::newRow("UTF-16 past its U+0000 does not count")
        << utf16(std::u16string(u"ab\0cdefghijklmnopqrstuvwxyz", 27), false) << true;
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
