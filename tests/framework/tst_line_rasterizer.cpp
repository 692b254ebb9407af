#include <QtTest>

#include "framework/LineRasterizer.h"

namespace {

constexpr QRgb kInk = 0xFFFF0000;

QImage Drawn(QPoint from, QPoint to, int width)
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
        QTest::addColumn<int>("run");
        // The run across the major axis is 3 / cos(slope), rounded: 3 level and upright,
        // 3 x 1.414 = 4.24 -> 4 at 45 degrees, 3 x 1.118 = 3.35 -> 3 at a slope of 2.
        QTest::newRow("level") << QPoint(10, 40) << QPoint(70, 40) << false << 3;
        QTest::newRow("upright") << QPoint(40, 10) << QPoint(40, 70) << true << 3;
        QTest::newRow("45 degrees down") << QPoint(10, 10) << QPoint(70, 70) << true << 4;
        QTest::newRow("45 degrees up") << QPoint(10, 70) << QPoint(70, 10) << true << 4;
        QTest::newRow("slope 2") << QPoint(25, 10) << QPoint(55, 70) << true << 3;
    }

    // Away from its ends, the line is a run of the same length in every row or column.
    void thickness()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, acrossRows);
        QFETCH(int, run);
        const QImage image = Drawn(from, to, 3);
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
};

QTEST_MAIN(TestLineRasterizer)
#include "tst_line_rasterizer.moc"
