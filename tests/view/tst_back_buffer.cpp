#include <QtTest>

#include "TestMain.h"
#include "ViewTestSupport.h"
#include "view/DrawingResources.h"

namespace {

// Identifies the surface's pixel store: a new one is made only when the surface is rebuilt.
quint64 SurfaceSerial() { return g_bmpBackBuffer.Image().cacheKey() >> 32; }

QImage RenderFresh(QSize size, qreal ratio = 1)
{
    const auto view = MakeView(size.width(), size.height());
    return RenderView(*view, ratio);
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
        // (780 x 90 / 100) - 60 = 642 samples at a width of 800, (380 x 90 / 100) - 60 = 282 at 400.
        QTest::addColumn<int>("ringLength");
        QTest::newRow("same size") << QSize(800, 600) << QSize(800, 600) << false << 642;
        QTest::newRow("taller") << QSize(800, 400) << QSize(800, 600) << true << 642;
        QTest::newRow("wider") << QSize(500, 600) << QSize(800, 600) << true << 642;
        QTest::newRow("larger") << QSize(400, 300) << QSize(800, 600) << true << 642;
        QTest::newRow("smaller") << QSize(800, 600) << QSize(400, 300) << false << 282;
        QTest::newRow("taller, narrower") << QSize(800, 300) << QSize(400, 600) << true << 282;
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
        QTEST(g_ringLength, "ringLength");

        // The parts placed from the bottom and right edges are the first to go when cut off.
        const int right = second.width() - 10;
        const int bottom = second.height() - 10;
        QVERIFY(IsFrameColour(image.pixel(right, bottom - 1)));
        QVERIFY(IsFrameColour(image.pixel(second.width() / 2, bottom)));
        QVERIFY(AnyPixelIn(image, QRect(30, second.height() - 30, 120, 16), IsDark));
        QVERIFY(!AnyPixelIn(image, QRect(0, 0, second.width(), second.height() - 62), IsTraceColour));
        QVERIFY(image == expected);
    }

    void wholeAfterSizes_data()
    {
        QTest::addColumn<QList<QSize>>("sizes");
        // Sizes a window goes through: the bars take 50 rows at the top and 22 at the bottom.
        QTest::newRow("wider only") << QList<QSize>{{400, 500}, {700, 500}, {1000, 500}};
        QTest::newRow("taller only") << QList<QSize>{{600, 300}, {600, 450}, {600, 700}};
        QTest::newRow("both") << QList<QSize>{{300, 200}, {500, 400}, {900, 700}};
        QTest::newRow("shrink, then grow") << QList<QSize>{{800, 600}, {300, 200}, {600, 400}, {800, 600}};
        QTest::newRow("wide and short, narrow and tall, wide and short") << QList<QSize>{{1000, 300}, {300, 800}, {1000, 300}};
        QTest::newRow("bars hidden and shown at different sizes")
            << QList<QSize>{{1024, 646}, {960, 646}, {960, 718}, {960, 646}, {1024, 718}, {1024, 646}};
        QTest::newRow("narrower than a trace, then wide") << QList<QSize>{{80, 600}, {1200, 90}, {1200, 600}};
    }

    // Whatever sizes came before, a paint shows the whole picture a fresh view draws at its size.
    void wholeAfterSizes()
    {
        QFETCH(QList<QSize>, sizes);
        SawTooth();
        g_writeIndex = 77;
        const QSize last = sizes.last();
        const QImage expected = RenderFresh(last);

        const auto view = MakeView(sizes.first().width(), sizes.first().height());
        for (const QSize& size : sizes) {
            view->GetSafeWidget()->resize(size);
            RenderView(*view);
        }
        const QImage image = RenderView(*view);
        QCOMPARE(image.size(), last);
        QVERIFY(image == expected);
    }

    void wholeAfterRatios_data()
    {
        QTest::addColumn<QList<qreal>>("ratios");
        // A window moved between screens of different resolutions, at one size.
        QTest::newRow("1, then 2") << QList<qreal>{1, 2};
        QTest::newRow("2, then 1") << QList<qreal>{2, 1};
        QTest::newRow("1.5, 1.25, 1.5") << QList<qreal>{1.5, 1.25, 1.5};
    }

    // A paint at a new resolution makes the surface anew at that ratio and shows the whole
    // picture a fresh view draws there: nothing kept from the old resolution shows through.
    void wholeAfterRatios()
    {
        QFETCH(QList<qreal>, ratios);
        SawTooth();
        const qreal last = ratios.last();
        const QImage expected = RenderFresh(QSize(640, 480), last);

        const auto view = MakeView(640, 480);
        QImage image;
        for (const qreal ratio : ratios)
            image = RenderView(*view, ratio);
        QCOMPARE(g_bmpBackBuffer.Image().devicePixelRatio(), last);
        QCOMPARE(g_bmpBackBuffer.Image().size(), QSize(qCeil(640 * last), qCeil(480 * last)));
        QVERIFY(image == expected);
    }
};

KIVREL_TEST_MAIN(TestBackBuffer)
#include "tst_back_buffer.moc"
