#include <QtTest>

#include "res/AppIcon.h"
#include "res/ToolbarImages.h"

class TestImages : public QObject {
    Q_OBJECT

private slots:
    void toolbarStrip()
    {
        const QImage strip = KivrelToolbarStrip();
        QCOMPARE(strip.size(), QSize(64, 15));
        QCOMPARE(strip.format(), QImage::Format_ARGB32);
        for (int y = 0; y < strip.height(); ++y)
            for (int x = 0; x < strip.width(); ++x) {
                const QRgb p = strip.pixel(x, y);
                // The key colour must not survive anywhere, not even half transparent.
                QVERIFY2(qAlpha(p) == 0 || qAlpha(p) == 255, qPrintable(QString("(%1,%2)").arg(x).arg(y)));
                QVERIFY2(qAlpha(p) == 0 || (p & 0xFFFFFF) != 0xC0C0C0, qPrintable(QString("(%1,%2)").arg(x).arg(y)));
            }
        QCOMPARE(qAlpha(strip.pixel(0, 0)), 0);
    }

    void toolbarButton_data()
    {
        QTest::addColumn<int>("cell");
        QTest::addColumn<QRgb>("colour");  // a colour the button shows, so the order is checked

        QTest::newRow("new: white sheet") << 0 << QRgb(0xFFFFFF);
        QTest::newRow("open: yellow folder") << 1 << QRgb(0xFFFF00);
        QTest::newRow("save: white label") << 2 << QRgb(0xFFFFFF);
        QTest::newRow("save: navy body") << 2 << QRgb(0x000080);
        QTest::newRow("about: yellow mark") << 3 << QRgb(0xFFFF00);
    }

    void toolbarButton()
    {
        QFETCH(int, cell);
        QFETCH(QRgb, colour);

        const QImage button = KivrelToolbarStrip().copy(cell * 16, 0, 16, 15);
        int opaque = 0;
        bool found = false;
        for (int y = 0; y < button.height(); ++y)
            for (int x = 0; x < button.width(); ++x) {
                const QRgb p = button.pixel(x, y);
                if (qAlpha(p) != 0)
                    ++opaque;
                if (qAlpha(p) == 255 && (p & 0xFFFFFF) == colour)
                    found = true;
            }
        QVERIFY2(opaque >= 30, qPrintable(QString::number(opaque)));
        QVERIFY(found);
        // Each button keeps some background of its own, so it is not a solid block.
        QVERIFY(opaque < 16 * 15);
    }

    // 16 and 32 are drawn; the others are whole multiples of them, so the one-pixel frame of the
    // drawing grows to the factor: 48 is 16 three times, 64, 128 and 256 are 32 times 2, 4, 8.
    void appIconImage_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("frame");
        QTest::newRow("16") << 16 << 1;
        QTest::newRow("32") << 32 << 1;
        QTest::newRow("48") << 48 << 3;
        QTest::newRow("64") << 64 << 2;
        QTest::newRow("128") << 128 << 4;
        QTest::newRow("256") << 256 << 8;
    }

    void appIconImage()
    {
        QFETCH(int, size);
        QFETCH(int, frame);

        const QImage image = KivrelAppIconImage(size);
        QCOMPARE(image.size(), QSize(size, size));
        int yellow = 0;
        int blackAbove = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const QRgb p = image.pixel(x, y);
                // Crisp: only the drawing's own colours, nothing blended between them.
                QVERIFY2(p == 0xFFFFFF00 || p == 0xFF000000 || p == 0xFF808000, qPrintable(QString("(%1,%2)").arg(x).arg(y)));
                if (p == 0xFFFFFF00)
                    ++yellow;
                if (p == 0xFF000000) {
                    QVERIFY2(y < size / 2, qPrintable(QString("black at (%1,%2)").arg(x).arg(y)));
                    ++blackAbove;
                }
            }
        QVERIFY(yellow > size * size / 2);
        QVERIFY(blackAbove >= 2 * size / 16 * 10);  // lettering, not a stray pixel
        // The lower half is plain yellow inside the frame.
        QCOMPARE(image.pixel(size / 2, size * 3 / 4), 0xFFFFFF00);
        for (const int edge : {0, frame - 1, size - frame, size - 1}) {
            QCOMPARE(image.pixel(edge, size * 3 / 4), 0xFF808000);
            QCOMPARE(image.pixel(size * 3 / 4, edge), 0xFF808000);
        }
        QCOMPARE(image.pixel(frame, size * 3 / 4), 0xFFFFFF00);
        QCOMPARE(image.pixel(size - frame - 1, size * 3 / 4), 0xFFFFFF00);
    }

    void appIcon()
    {
        for (const int size : {0, 8, 24, 96, 512})
            QVERIFY2(KivrelAppIconImage(size).isNull(), qPrintable(QString::number(size)));

        const QList<QSize> sizes = KivrelAppIcon().availableSizes();
        for (const int size : {16, 32, 48, 64, 128, 256})
            QVERIFY2(sizes.contains(QSize(size, size)), qPrintable(QString::number(size)));
    }
};

QTEST_MAIN(TestImages)
#include "tst_images.moc"
