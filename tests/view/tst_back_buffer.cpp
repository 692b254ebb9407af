#include <QtTest>

#include "ViewTestSupport.h"
#include "view/DrawingResources.h"
#include "view/PlotLayout.h"

namespace {

// Identifies the surface's pixel store: a new one is made only when the surface is rebuilt.
quint64 SurfaceSerial() { return g_bmpBackBuffer.Image().cacheKey() >> 32; }

QImage RenderFresh(QSize size)
{
    const auto view = MakeView(size.width(), size.height());
    return RenderView(*view);
}

// Samples that put trace pixels all over the plot: a saw-tooth, or a flat line at the bottom.
void SawTooth()
{
    for (int i = 0; i < SAMPLE_CAPACITY; ++i)
        g_samples[i] = static_cast<unsigned char>(i * 37);
}

}  // namespace

class TestBackBuffer : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetSampleStore(); }

    void builtAtFirstPaintOnly()
    {
        const auto view = MakeView(640, 480);
        QCOMPARE(g_bBackBufferReady, 0);
        QVERIFY(g_bmpBackBuffer.Image().isNull());

        RenderView(*view);
        QCOMPARE(g_bBackBufferReady, 1);
        QCOMPARE(g_bmpBackBuffer.Image().size(), QSize(640, 480));
        const quint64 serial = SurfaceSerial();
        const uchar* const pixels = g_bmpBackBuffer.Image().constBits();

        RenderView(*view);
        QCOMPARE(g_bBackBufferReady, 1);
        QCOMPARE(SurfaceSerial(), serial);
        QCOMPARE(g_bmpBackBuffer.Image().constBits(), pixels);
    }

    void resize_data()
    {
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("second");
        QTest::addColumn<bool>("rebuilt");
        QTest::newRow("same size") << QSize(800, 600) << QSize(800, 600) << false;
        QTest::newRow("taller") << QSize(800, 400) << QSize(800, 600) << true;
        QTest::newRow("wider") << QSize(500, 600) << QSize(800, 600) << true;
        QTest::newRow("larger") << QSize(400, 300) << QSize(800, 600) << true;
        QTest::newRow("smaller") << QSize(800, 600) << QSize(400, 300) << false;
        QTest::newRow("taller, narrower") << QSize(800, 300) << QSize(400, 600) << true;
    }

    // Whatever came before, the second paint shows exactly the picture a fresh view would, with
    // nothing left of the first: the grey covers all of it before the plot is drawn.
    void resize()
    {
        QFETCH(QSize, first);
        QFETCH(QSize, second);
        QFETCH(bool, rebuilt);

        QImage expected;
        {
            FillSamples(0);
            expected = RenderFresh(second);
        }

        const auto view = MakeView(first.width(), first.height());
        SawTooth();
        RenderView(*view);
        const quint64 serial = SurfaceSerial();

        FillSamples(0);
        view->GetSafeWidget()->resize(second);
        const QImage image = RenderView(*view);
        QCOMPARE(SurfaceSerial() != serial, rebuilt);
        QVERIFY(g_bmpBackBuffer.Image().width() >= second.width());
        QVERIFY(g_bmpBackBuffer.Image().height() >= second.height());
        QCOMPARE(g_ringLength, ComputePlotLayout(CRect{0, 0, second.width(), second.height()}).ringLength);

        // The parts placed from the bottom and right edges are the first to go when cut off.
        const int right = second.width() - 10;
        const int bottom = second.height() - 10;
        QVERIFY(IsFrameColour(image.pixel(right, bottom - 1)));
        QVERIFY(IsFrameColour(image.pixel(second.width() / 2, bottom)));
        QVERIFY(AnyPixelIn(image, QRect(30, second.height() - 30, 120, 16), IsDark));
        QVERIFY(!AnyPixelIn(image, QRect(0, 0, second.width(), second.height() - 62), IsTraceColour));
        QVERIFY(image == expected);
    }
};

QTEST_MAIN(TestBackBuffer)
#include "tst_back_buffer.moc"
