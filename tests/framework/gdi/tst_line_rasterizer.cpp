#include <QtTest>

#include "TestMain.h"
#include "framework/gdi/LineRasterizer.h"

namespace {

constexpr QRgb kInk = 0xFFFF0000;

QImage Drawn(QPoint from, QPoint to, qreal width)
{
    QImage image(80, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    LineRasterizer(image, CRect{0, 0, 80, 80}).drawLine(from.x(), from.y(), to.x(), to.y(), width, kInk);
    return image;
}

int InkInRow(const QImage& image, int y)
{
    int n = 0;
    for (int x = 0; x < image.width(); ++x)
        n += image.pixel(x, y) == kInk;
    return n;
}

int InkInColumn(const QImage& image, int x)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        n += image.pixel(x, y) == kInk;
    return n;
}

}  // namespace

class TestLineRasterizer : public QObject {
    Q_OBJECT

private slots:
    void thickness_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("acrossRows");  // runs lie along rows (a steep line), else columns
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("run");
        // The run across the major axis is the width / cos(slope), rounded: 3 level and upright,
        // 3 x 1.414 = 4.24 -> 4 at 45 degrees, 3 x 1.118 = 3.35 -> 3 at a slope of 2. Widths of
        // scaled pens: 3.75 -> 4 level, 4.5 x 1.414 = 6.36 -> 6 and 6 x 1.414 = 8.49 -> 8 at 45.
        QTest::newRow("level") << QPoint(10, 40) << QPoint(70, 40) << false << 3.0 << 3;
        QTest::newRow("upright") << QPoint(40, 10) << QPoint(40, 70) << true << 3.0 << 3;
        QTest::newRow("45 degrees down") << QPoint(10, 10) << QPoint(70, 70) << true << 3.0 << 4;
        QTest::newRow("45 degrees up") << QPoint(10, 70) << QPoint(70, 10) << true << 3.0 << 4;
        QTest::newRow("slope 2") << QPoint(25, 10) << QPoint(55, 70) << true << 3.0 << 3;
        QTest::newRow("level, 3.75 wide") << QPoint(10, 40) << QPoint(70, 40) << false << 3.75 << 4;
        QTest::newRow("45 degrees, 4.5 wide") << QPoint(10, 10) << QPoint(70, 70) << true << 4.5 << 6;
        QTest::newRow("45 degrees, 6 wide") << QPoint(10, 70) << QPoint(70, 10) << true << 6.0 << 8;
    }

    // Away from its ends, the line is a run of the same length in every row or column.
    void thickness()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, acrossRows);
        QFETCH(qreal, width);
        QFETCH(int, run);
        const QImage image = Drawn(from, to, width);
        for (int k = 30; k <= 50; ++k)
            QCOMPARE(acrossRows ? InkInRow(image, k) : InkInColumn(image, k), run);
    }

    // Measured across the line, a 45-degree line is 4 / sqrt(2) = 2.8 pixels thick, as near 3 as
    // whole pixels allow: two pixels on every line at right angles to it, 1.4 apart.
    void diagonalAcross()
    {
        const QImage image = Drawn(QPoint(10, 10), QPoint(70, 70), 3);
        for (int c = 60; c <= 100; ++c) {
            int n = 0;
            for (int x = 0; x < 80; ++x)
                n += c - x >= 0 && c - x < 80 && image.pixel(x, c - x) == kInk;
            QCOMPARE(n, 2);
        }
    }

    void roundEnds_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("pixels");
        // A dot is a disc of the width: the pixels whose centres lie within half the width of its
        // centre. 3 wide it is the 3 x 3 square; 4 and 6 wide the square less one pixel at each
        // corner (a corner pixel's centre lies 1.5 x sqrt(2) = 2.1 > 2 and 2.5 x sqrt(2) = 3.5 > 3
        // from the centre, its neighbours sqrt(2.5^2 + 1.5^2) = 2.9 < 3): 16 - 4 and 36 - 4.
        QTest::newRow("3") << 3.0 << 9;
        QTest::newRow("4") << 4.0 << 12;
        QTest::newRow("6") << 6.0 << 32;
    }

    // Where many short segments meet, as along a trace, round ends keep the edges smooth.
    void roundEnds()
    {
        QFETCH(qreal, width);
        QFETCH(int, pixels);
        const QImage image = Drawn(QPoint(40, 40), QPoint(40, 40), width);
        int ink = 0;
        for (int y = 0; y < 80; ++y)
            ink += InkInRow(image, y);
        QCOMPARE(ink, pixels);
        const int side = int(width);
        QCOMPARE(InkInRow(image, 40), side);
        QCOMPARE(InkInColumn(image, 40), side);
    }

    void squarePen_data()
    {
        QTest::addColumn<int>("thickness");
        QTest::newRow("1") << 1;
        QTest::newRow("2") << 2;
        QTest::newRow("3") << 3;
    }

    // The outline of a rectangle drawn corner to corner, each line leaving out its end point:
    // thicker pens make the outline thicker inwards from the right and bottom corners' squares,
    // and the corners stay whole.
    void squarePen()
    {
        QFETCH(int, thickness);
        QImage image(80, 80, QImage::Format_RGB32);
        image.fill(Qt::white);
        LineRasterizer raster(image, CRect{0, 0, 80, 80});
        const QPoint corners[] = {{10, 10}, {60, 10}, {60, 40}, {10, 40}, {10, 10}};
        for (int k = 0; k < 4; ++k)
            raster.drawThinLine(corners[k].x(), corners[k].y(), corners[k + 1].x(), corners[k + 1].y(), kInk, thickness, std::nullopt);

        // The square's top-left corner walks the outline, so the ink fills the band from the
        // outline's corners to thickness - 1 pixels right of and below them.
        const QRect outer(QPoint(10, 10), QPoint(60 + thickness - 1, 40 + thickness - 1));
        const QRect inner(QPoint(10 + thickness, 10 + thickness), QPoint(59, 39));
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x) {
                const bool inBand = outer.contains(x, y) && !inner.contains(x, y);
                QVERIFY2((image.pixel(x, y) == kInk) == inBand, qPrintable(QString("(%1, %2)").arg(x).arg(y)));
            }
    }

    void dashes_data()
    {
        QTest::addColumn<int>("thickness");
        QTest::addColumn<int>("on");
        QTest::addColumn<int>("off");
        QTest::addColumn<bool>("upright");
        QTest::newRow("one pixel") << 1 << 18 << 6 << false;
        QTest::newRow("two pixels") << 2 << 36 << 12 << false;
        QTest::newRow("two pixels, upright") << 2 << 36 << 12 << true;
        QTest::newRow("three pixels, short gaps") << 3 << 7 << 2 << false;
    }

    // Dashes and gaps keep their lengths whatever the pen's thickness: the square reaching past a
    // dash's last step is part of the dash.
    void dashes()
    {
        QFETCH(int, thickness);
        QFETCH(int, on);
        QFETCH(int, off);
        QFETCH(bool, upright);
        QImage image(160, 160, QImage::Format_RGB32);
        image.fill(Qt::white);
        LineRasterizer raster(image, CRect{0, 0, 160, 160});
        if (upright)
            raster.drawThinLine(20, 0, 20, 150, kInk, thickness, LineRasterizer::Dash{on, off});
        else
            raster.drawThinLine(0, 20, 150, 20, kInk, thickness, LineRasterizer::Dash{on, off});

        // From the line's start, pixel k along it is inked while k lies in a dash, on every
        // pixel across; the last dash is cut at the end.
        for (int k = 0; k < 150; ++k) {
            const bool inDash = k % (on + off) < on;
            for (int across = 20; across < 20 + thickness; ++across) {
                const QRgb p = upright ? image.pixel(across, k) : image.pixel(k, across);
                QVERIFY2((p == kInk) == inDash, qPrintable(QString("pixel %1 along, %2 across").arg(k).arg(across)));
            }
        }
    }
};

KIVREL_TEST_MAIN(TestLineRasterizer)
#include "tst_line_rasterizer.moc"
