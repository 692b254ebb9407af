#include <QApplication>
#include <QSet>
#include <QtTest>
#include <cmath>

#include "TestMain.h"
#include "framework/gdi/ToolbarIcon.h"
#include "res/AppIcon.h"
#include "res/ToolbarImages.h"

namespace {

QImage buttonImage(int cell) { return KivrelToolbarStrip().copy(cell * 16, 0, 16, 15); }

// The button's icon as a toolbar on a device of this ratio asks for it, on this button face.
QImage shownButton(int cell, qreal ratio, QRgb face)
{
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(QPalette(QColor::fromRgb(face)));
    const QImage shown = AfxToolbarIcon(buttonImage(cell)).pixmap(QSize(16, 15), ratio).toImage().convertToFormat(QImage::Format_ARGB32);
    QApplication::setPalette(saved);
    return shown;
}

QSet<QRgb> colours(const QImage& image)
{
    QSet<QRgb> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            found.insert(image.pixel(x, y));
    return found;
}

// Contrast ratio of two colours as accessibility guidelines define it, from 1:1 to 21:1.
double contrastRatio(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb rgb) {
        const auto channel = [](int value) {
            const double c = value / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(rgb)) + 0.7152 * channel(qGreen(rgb)) + 0.0722 * channel(qBlue(rgb));
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const QRgb kLightFace = 0xFFEFEFEF;
const QRgb kDarkFace = 0xFF353535;

}  // namespace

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

    // On a light face at ratio 1 the toolbar shows the images themselves, pixel for pixel.
    void toolbarIconUnchanged()
    {
        for (int cell = 0; cell < 4; ++cell)
            QCOMPARE(shownButton(cell, 1.0, kLightFace), buttonImage(cell));
    }

    // Scaled screens: the same design at the device's pixels, no blended colour anywhere. The
    // device sizes are 16 x 15 times the ratio, rounded.
    void toolbarIconCrisp_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QRgb>("face");
        QTest::newRow("1.25, light") << 1.25 << QSize(20, 19) << kLightFace;
        QTest::newRow("1.5, light") << 1.5 << QSize(24, 23) << kLightFace;
        QTest::newRow("2, light") << 2.0 << QSize(32, 30) << kLightFace;
        QTest::newRow("1.25, dark") << 1.25 << QSize(20, 19) << kDarkFace;
        QTest::newRow("1.5, dark") << 1.5 << QSize(24, 23) << kDarkFace;
        QTest::newRow("2, dark") << 2.0 << QSize(32, 30) << kDarkFace;
    }

    void toolbarIconCrisp()
    {
        QFETCH(qreal, ratio);
        QFETCH(QSize, size);
        QFETCH(QRgb, face);
        for (int cell = 0; cell < 4; ++cell) {
            const QImage one = shownButton(cell, 1.0, face);
            const QImage shown = shownButton(cell, ratio, face);
            QCOMPARE(shown.size(), size);
            QCOMPARE(colours(shown), colours(one));
            if (ratio == 2.0)
                for (int y = 0; y < size.height(); ++y)
                    for (int x = 0; x < size.width(); ++x)
                        QVERIFY2(shown.pixel(x, y) == one.pixel(x / 2, y / 2), qPrintable(QString("button %1 (%2,%3)").arg(cell).arg(x).arg(y)));
        }
    }

    // Every pixel at the edge of a button's shape, where it meets the face, stands out from the
    // face by at least 3:1, on light and dark themes alike (dark outlines on a dark face were 1.7:1).
    void toolbarIconContrast_data()
    {
        QTest::addColumn<QRgb>("face");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("light") << kLightFace << 1.0;
        QTest::newRow("dark") << kDarkFace << 1.0;
        QTest::newRow("dark blue-grey") << QRgb(0xFF31363B) << 1.0;
        QTest::newRow("dark, ratio 2") << kDarkFace << 2.0;
    }

    void toolbarIconContrast()
    {
        QFETCH(QRgb, face);
        QFETCH(qreal, ratio);
        for (int cell = 0; cell < 4; ++cell) {
            const QImage shown = shownButton(cell, ratio, face);
            const auto faceAt = [&](int x, int y) { return !shown.rect().contains(x, y) || qAlpha(shown.pixel(x, y)) == 0; };
            int edge = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x) {
                    if (faceAt(x, y) || !(faceAt(x - 1, y) || faceAt(x + 1, y) || faceAt(x, y - 1) || faceAt(x, y + 1)))
                        continue;
                    ++edge;
                    const double ratioFound = contrastRatio(shown.pixel(x, y), face);
                    QVERIFY2(ratioFound >= 3.0, qPrintable(QString("button %1 (%2,%3): %4:1").arg(cell).arg(x).arg(y).arg(ratioFound)));
                }
            QVERIFY(edge > 20);
        }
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

KIVREL_TEST_MAIN(TestImages)
#include "tst_images.moc"
