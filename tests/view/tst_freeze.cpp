// The frozen picture: whatever the store takes meanwhile, every paint shows the samples as they
// were, even at a new size; released, the picture is the store as it is now.

#include <QtTest>

#include "TestMain.h"
#include "ViewTestSupport.h"
#include "view/PlotLayout.h"

class TestFreeze : public QObject {
    Q_OBJECT

    // Whether column x of the picture has trace pixels at the height of value (800 x 600 or any size).
    static bool traceAt(const QImage& image, int x, unsigned char value)
    {
        const PlotLayout layout = ComputePlotLayout(CRect{0, 0, image.width(), image.height()});
        return IsTraceColour(image.pixel(x, SampleY(layout, value)));
    }

private slots:
    void init() { ResetSampleStore(); }

    void heldWhileTheStoreChanges()
    {
        const std::unique_ptr<CKivrelView> view = MakeView(800, 600);
        QVERIFY(view->GetSafeWidget());
        FillSamples(0x40);
        g_writeIndex = 0;
        const QImage before = RenderView(*view);
        QVERIFY(traceAt(before, TRACE_LEFT + 100, 0x40));

        view->SetFrozen(true);
        QVERIFY(view->IsFrozen());
        FillSamples(0xC0);
        g_writeIndex = 300;
        QCOMPARE(RenderView(*view), before);

        // A wider window while frozen: the held samples fill its longer ring too.
        view->GetSafeWidget()->resize(1000, 600);
        const QImage wider = RenderView(*view);
        QVERIFY(traceAt(wider, TRACE_LEFT + 700, 0x40));
        QVERIFY(!traceAt(wider, TRACE_LEFT + 700, 0xC0));

        view->SetFrozen(false);
        QVERIFY(!view->IsFrozen());
        const QImage live = RenderView(*view);
        QVERIFY(traceAt(live, TRACE_LEFT + 100, 0xC0));
        QVERIFY(!traceAt(live, TRACE_LEFT + 100, 0x40));
    }

    // A new or loaded document ends the freeze.
    void initialUpdateReleases()
    {
        const std::unique_ptr<CKivrelView> view = MakeView(800, 600);
        g_bTimerStarted = TRUE;  // as after the first document: no port is opened here
        view->SetFrozen(true);
        view->OnInitialUpdate();
        QVERIFY(!view->IsFrozen());
    }
};

KIVREL_TEST_MAIN(TestFreeze)
#include "tst_freeze.moc"
