#include "ansi_text.h"
#include "application.h"
#include "test_support.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>

#include <string>

using namespace std::string_literals;

namespace {

QString units(std::initializer_list<char16_t> list)
{
    QString text;
    for (char16_t unit : list)
        text += QChar(unit);
    return text;
}

} // namespace

class AnsiTextTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void decodes_data();
    void decodes();
    void encodesTypedText_data();
    void encodesTypedText();
    void everyByteRoundTrips();
    void escapesSurviveTheTextWidget();
};

void AnsiTextTest::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ascii") << QByteArray("red car") << QStringLiteral("red car");
    QTest::newRow("line break stays") << QByteArray("a\nb") << QStringLiteral("a\nb");
    QTest::newRow("two-byte utf8") << QByteArray("Gr\xC3\xBC\xC3\x9F" "e") << QStringLiteral(u"Grüße");
    QTest::newRow("four-byte utf8") << QByteArray("\xF0\x9F\x98\x80") << QStringLiteral(u"\U0001F600");
    QTest::newRow("highest code point") << QByteArray("\xF4\x8F\xBF\xBF") << units({0xDBFF, 0xDFFF});
    QTest::newRow("latin-1 byte") << QByteArray("caf\xE9") << units({'c', 'a', 'f', 0xDCE9});
    QTest::newRow("lone continuation") << QByteArray("\x80") << units({0xDC80});
    QTest::newRow("truncated sequence") << QByteArray("\xE2\x82") << units({0xDCE2, 0xDC82});
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << units({0xDCC0, 0xDCAF});
    QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << units({0xDCED, 0xDCA0, 0xDC80});
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << units({0xDCF4, 0xDC90, 0xDC80, 0xDC80});
    QTest::newRow("CR") << QByteArray("a\rb") << units({'a', 0xDC0D, 'b'});
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << units({'a', 0xDC00, 'b'});
    QTest::newRow("no-break space") << QByteArray("\xC2\xA0") << units({0xDCC2, 0xDCA0});
    QTest::newRow("line separator") << QByteArray("\xE2\x80\xA8") << units({0xDCE2, 0xDC80, 0xDCA8});
    QTest::newRow("paragraph separator") << QByteArray("\xE2\x80\xA9") << units({0xDCE2, 0xDC80, 0xDCA9});
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF" "a") << units({0xDCEF, 0xDCBB, 0xDCBF, 'a'});
    QTest::newRow("U+FDD0") << QByteArray("\xEF\xB7\x90") << units({0xDCEF, 0xDCB7, 0xDC90});
    QTest::newRow("U+FDEF") << QByteArray("\xEF\xB7\xAF") << units({0xDCEF, 0xDCB7, 0xDCAF});
    QTest::newRow("U+FDF0 is text") << QByteArray("\xEF\xB7\xB0") << units({0xFDF0});
    QTest::newRow("U+FFFC") << QByteArray("\xEF\xBF\xBC") << units({0xDCEF, 0xDCBF, 0xDCBC});
    QTest::newRow("bad byte before valid text") << QByteArray("\xFF\xC3\xA9") << units({0xDCFF, 0xE9});
}

void AnsiTextTest::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const std::string_view view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    QCOMPARE(quorlen::textFromBytes(view), text);
    QCOMPARE(QByteArray::fromStdString(quorlen::bytesOfText(text)), bytes);
}

void AnsiTextTest::encodesTypedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("umlauts") << QStringLiteral(u"Grüße") << QByteArray("Gr\xC3\xBC\xC3\x9F" "e");
    QTest::newRow("typed no-break space") << QStringLiteral(u"a\u00A0b") << QByteArray("a\xC2\xA0" "b");
    QTest::newRow("typed line separator") << QStringLiteral(u"a\u2028b") << QByteArray("a\xE2\x80\xA8" "b");
    QTest::newRow("emoji pair") << QStringLiteral(u"\U0001F600") << QByteArray("\xF0\x9F\x98\x80");
    QTest::newRow("lone high surrogate") << units({'a', 0xD800, 'b'}) << QByteArray("a\xEF\xBF\xBD" "b");
    QTest::newRow("lone low surrogate past escapes") << units({0xDD00}) << QByteArray("\xEF\xBF\xBD");
    QTest::newRow("pair before an escape") << units({0xD83D, 0xDE00, 0xDC80}) << QByteArray("\xF0\x9F\x98\x80\x80");
}

void AnsiTextTest::encodesTypedText()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QCOMPARE(QByteArray::fromStdString(quorlen::bytesOfText(text)), bytes);
}

void AnsiTextTest::everyByteRoundTrips()
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Every byte alone, and every pair of bytes, so each can start, end and
    // interrupt a sequence.
    for (int b = 0; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        QCOMPARE(quorlen::bytesOfText(quorlen::textFromBytes(one)), one);
        for (int c = 0; c < 256; ++c) {
            const std::string two = one + static_cast<char>(c);
            if (quorlen::bytesOfText(quorlen::textFromBytes(two)) != two)
                QFAIL(qPrintable(QStringLiteral("bytes %1 %2 changed").arg(b).arg(c)));
        }
    }
    QCOMPARE(quorlen::bytesOfText(quorlen::textFromBytes(all)), all);
}

// What the text widget keeps is the point of the escapes: put each escaped
// byte into a real memo and read it back from the document.
void AnsiTextTest::escapesSurviveTheTextWidget()
{
    std::string line;
    for (int b = 0; b < 256; ++b) {
        if (b != '\n')
            line += static_cast<char>(b);
    }
    line += "\xE2\x80\xA8\xE2\x80\xA9\xEF\xBB\xBF\xEF\xB7\x90\xEF\xB7\x91\xEF\xBF\xBC\xC2\xA0\xED\xB0\x80"s;
    QPlainTextEdit memo;
    memo.setPlainText(quorlen::textFromBytes(line));
    QCOMPARE(memo.document()->blockCount(), 1);
    QCOMPARE(quorlen::bytesOfText(memo.document()->firstBlock().text()), line);
}

QUORLEN_TEST_MAIN(AnsiTextTest)
#include "ansi_text_test.moc"
