#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QTest>

// The pictures reach the program only through the resource library, which
// registers itself when linked; nothing here calls Q_INIT_RESOURCE.
class ResourcesTest : public QObject {
    Q_OBJECT

private slots:
    void logoIsOpaqueWordMarkOnWindowColour();
    void iconHasAlphaAroundTile_data();
    void iconHasAlphaAroundTile();
};

void ResourcesTest::logoIsOpaqueWordMarkOnWindowColour()
{
    const QImage logo(QStringLiteral(":/quorlen/logo.png"));
    QVERIFY2(!logo.isNull(), "logo missing from the resources");
    QCOMPARE(logo.size(), QSize(120, 29));
    // A 24-bit PNG loads as RGB32; a palette or an alpha channel would not.
    QCOMPARE(logo.format(), QImage::Format_RGB32);
    QCOMPARE(QColor(logo.pixel(0, 0)), QColor(0x2C, 0x3E, 0x50));
    QCOMPARE(QColor(logo.pixel(119, 28)), QColor(0x2C, 0x3E, 0x50));

    int white = 0;
    for (int y = 0; y < logo.height(); ++y)
        for (int x = 0; x < logo.width(); ++x)
            white += logo.pixel(x, y) == qRgb(255, 255, 255) ? 1 : 0;
    QVERIFY2(white > 200, "the word mark has too little white ink to read");
}

void ResourcesTest::iconHasAlphaAroundTile_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("size");
    QTest::newRow("16") << QStringLiteral(":/quorlen/icon.png") << 16;
    QTest::newRow("32") << QStringLiteral(":/quorlen/icon-32.png") << 32;
    QTest::newRow("48") << QStringLiteral(":/quorlen/icon-48.png") << 48;
    QTest::newRow("128") << QStringLiteral(":/quorlen/icon-128.png") << 128;
}

void ResourcesTest::iconHasAlphaAroundTile()
{
    QFETCH(QString, path);
    QFETCH(int, size);
    const QImage icon(path);
    QVERIFY2(!icon.isNull(), qPrintable(path + QStringLiteral(" missing from the resources")));
    QCOMPARE(icon.size(), QSize(size, size));
    QCOMPARE(icon.format(), QImage::Format_ARGB32);
    // Rounded corners show what lies behind (at 16 pixels the curve still
    // touches the corner pixel a little); the tile's edge is opaque dark blue.
    QVERIFY(qAlpha(icon.pixel(0, 0)) < 16);
    QVERIFY(qAlpha(icon.pixel(size - 1, size - 1)) < 16);
    const QColor edge(icon.pixel(size / 2, 0));
    QCOMPARE(edge.alpha(), 255);
    QVERIFY2(edge.blue() > edge.red() + 64 && edge.value() < 160,
             qPrintable(QStringLiteral("tile is not dark blue: ") + edge.name()));
}

QTEST_GUILESS_MAIN(ResourcesTest)
#include "resources_test.moc"
