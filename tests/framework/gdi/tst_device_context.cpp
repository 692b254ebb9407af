#include <QtTest>

#include "TestMain.h"
#include "framework/gdi/DC.h"
#include "framework/gdi/DevicePixels.h"

namespace {

// A memory context over a 4 x 4 bitmap of one colour.
struct Surface {
    explicit Surface(QRgb colour)
    {
        bitmap.CreateCompatibleBitmap(nullptr, 4, 4);
        bitmap.Image().fill(colour);
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
    }
    int count(QRgb colour) const
    {
        int n = 0;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                n += bitmap.Image().pixel(x, y) == colour;
        return n;
    }
    CBitmap bitmap;
    CDC dc;
};

}  // namespace

class TestDeviceContext : public QObject {
    Q_OBJECT

private slots:
    void bitBlt_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("copied");
        QTest::newRow("whole") << 4 << 4 << 16;
        QTest::newRow("2 x 3") << 2 << 3 << 6;
        QTest::newRow("one pixel") << 1 << 1 << 1;
        QTest::newRow("no width") << 0 << 4 << 0;
        QTest::newRow("no height") << 4 << 0 << 0;
        QTest::newRow("nothing") << 0 << 0 << 0;
        QTest::newRow("negative width") << -2 << 4 << 0;
        QTest::newRow("negative height") << 4 << -1 << 0;
    }

    // A copy takes exactly the pixels of its rectangle: an empty one takes none.
    void bitBlt()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        const QRgb red = qRgb(255, 0, 0);
        Surface source(red);
        Surface target(qRgb(255, 255, 255));
        QVERIFY(target.dc.BitBlt(0, 0, width, height, &source.dc, 0, 0, SRCCOPY));
        QTEST(target.count(red), "copied");
    }

    void covering_data()
    {
        QTest::addColumn<qreal>("ratio");
        // Left, top, right and bottom, the right and bottom excluded.
        QTest::addColumn<QList<int>>("logical");
        QTest::addColumn<QList<int>>("device");
        QTest::newRow("1") << 1.0 << QList<int>{3, 4, 10, 12} << QList<int>{3, 4, 10, 12};
        QTest::newRow("2, negative") << 2.0 << QList<int>{-3, 5, -1, 7} << QList<int>{-6, 10, -2, 14};
        // 1 x 1.5 = 1.5 and 3 x 1.5 = 4.5: the half pixels at both ends are covered.
        QTest::newRow("1.5, half pixels") << 1.5 << QList<int>{1, 1, 3, 3} << QList<int>{1, 1, 5, 5};
        QTest::newRow("1.25") << 1.25 << QList<int>{0, 0, 800, 600} << QList<int>{0, 0, 1000, 750};
        // 50 x 1.1 is 55, though the product in doubles lies a hair above it; 45 x 1.4 = 63 a hair
        // below.
        QTest::newRow("1.1, whole") << 1.1 << QList<int>{50, 0, 100, 10} << QList<int>{55, 0, 110, 11};
        QTest::newRow("1.4, whole") << 1.4 << QList<int>{45, 0, 90, 10} << QList<int>{63, 0, 126, 14};
        // Nothing covers nothing: 4 x 1.5 = 6 and 9 x 1.5 = 13.5 -> 14.
        QTest::newRow("1.5, no width") << 1.5 << QList<int>{4, 4, 4, 9} << QList<int>{6, 6, 6, 14};
    }

    // The device pixels a logical rectangle covers, where fills, clips and copies go.
    void covering()
    {
        QFETCH(qreal, ratio);
        QFETCH(QList<int>, logical);
        const CRect r = DevicePixels(ratio).Covering(CRect{logical[0], logical[1], logical[2], logical[3]});
        QTEST((QList<int>{r.left, r.top, r.right, r.bottom}), "device");
    }

    void pens_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("logical");
        QTest::addColumn<int>("corner");
        QTest::addColumn<int>("centre");
        QTest::addColumn<int>("width");
        // Logical pixel p spans [p x ratio, (p + 1) x ratio). A one-pixel pen starts at the first
        // device pixel whose centre (d + 0.5) lies in it; a wide pen centres on the device pixel
        // holding (p + 0.5) x ratio, the one before it on a boundary. Its width: ratio rounded.
        QTest::newRow("1") << 1.0 << 7 << 7 << 7 << 1;
        QTest::newRow("2") << 2.0 << 5 << 10 << 10 << 2;  // [10, 12); centre 11 on a boundary
        QTest::newRow("1.5, at 1") << 1.5 << 1 << 1 << 2 << 2;   // [1.5, 3): pixel 1 centred on 1.5; 2.25
        QTest::newRow("1.5, at 2") << 1.5 << 2 << 3 << 3 << 2;   // [3, 4.5); 3.75
        QTest::newRow("1.25, at 3") << 1.25 << 3 << 4 << 4 << 1;  // [3.75, 5): pixel 3's centre 3.5 lies before; 4.375
        QTest::newRow("1.25, at -1") << 1.25 << -1 << -1 << -1 << 1;  // [-1.25, 0); -0.625
        QTest::newRow("3") << 3.0 << 4 << 12 << 13 << 3;  // [12, 15); 13.5
    }

    // Where lines land: a one-pixel pen's square and the centre of a wide pen.
    void pens()
    {
        QFETCH(qreal, ratio);
        QFETCH(int, logical);
        const DevicePixels device(ratio);
        QTEST(device.PenCorner(logical), "corner");
        QTEST(device.Centre(logical), "centre");
        QTEST(device.PenWidth(), "width");
    }
};

KIVREL_TEST_MAIN(TestDeviceContext)
#include "tst_device_context.moc"
