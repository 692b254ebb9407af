/*
 * Checks that a blit between two 4 x 4 memory surfaces writes as many pixels as its rectangle
 * holds. Each data row gives a width, a height and the expected count; the test copies from a red
 * surface to a white one and counts the red pixels that arrive.
 */
#include <QtTest>

#include "framework/DC.h"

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
    // Declared before dc, so it is destroyed after the context that has it selected.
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
        // A negative extent counts as empty: no pixel is copied, and the call must still return
        // true.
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
};

QTEST_MAIN(TestDeviceContext)
#include "tst_device_context.moc"
