// Window-sized images in memory of their own: laid out as the toolkit's images, paintable to the
// last byte, and valid for as long as any copy of them lives.

#include <QPainter>
#include <QtTest>

#include "TestMain.h"
#include "platform/LargePageImage.h"

class TestLargePageImage : public QObject {
    Q_OBJECT

private slots:
    void paintsLikeAnOrdinaryImage_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QImage::Format>("format");

        QTest::newRow("small: ordinary memory") << 100 << 50 << QImage::Format_RGB32;
        QTest::newRow("1920 x 990") << 1920 << 990 << QImage::Format_RGB32;
        // 1001 pixels of 16 bits are 2002 bytes, padded to 2004 per row.
        QTest::newRow("odd width, 16 bits") << 1001 << 1200 << QImage::Format_RGB16;
        QTest::newRow("3840 x 2070, scaled desktop") << 3840 << 2070 << QImage::Format_ARGB32_Premultiplied;
    }

    void paintsLikeAnOrdinaryImage()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QImage::Format, format);

        QImage image = platform::largePageImage(width, height, format);
        QImage ordinary(width, height, format);
        QCOMPARE(image.size(), QSize(width, height));
        QCOMPARE(image.format(), format);
        QCOMPARE(image.bytesPerLine(), ordinary.bytesPerLine());

        for (QImage* target : {&image, &ordinary}) {
            target->fill(Qt::black);
            QPainter painter(target);
            painter.drawLine(0, 0, width - 1, height - 1);
            painter.fillRect(QRect(width - 7, height - 3, 7, 3), Qt::red);  // up to the last byte
        }
        QCOMPARE(image, ordinary);

        // A copy taken before the original goes keeps the pixels; a write to it leaves the other alone.
        QImage copy = image;
        image = QImage();
        QCOMPARE(copy.pixel(width - 1, height - 1), QColor(Qt::red).rgb());
        QImage other = copy;
        other.setPixel(0, 0, qRgb(0, 0, 255));
        QCOMPARE(copy.pixel(0, 0), ordinary.pixel(0, 0));
    }

    void noImageForNoSize()
    {
        QVERIFY(platform::largePageImage(0, 990, QImage::Format_RGB32).isNull());
        QVERIFY(platform::largePageImage(1920, -1, QImage::Format_RGB32).isNull());
    }
};

KIVREL_TEST_GUILESS_MAIN(TestLargePageImage)
#include "tst_large_page_image.moc"
