// The time base on worked numbers: columns of peaks, the sweep and its gap, a sample drawn
// several columns wide, a triggered frame that stands still, the history's ends, strokes kept for
// the columns that stayed, and the readout drawn on the window only.
//
// The layout of 800 x 600: rowStep (580 × 80 / 100) / 16 = 29, baseline 540, 642 columns from
// x = 60. A value's y is 540 − floor(v × 29 / 16): 0xFF at 78, 0x80 at 308, 0x7F at 310, 0 at 540.

#include <QMouseEvent>
#include <QtTest>
#include <random>

#include "TestMain.h"
#include "TraceStrokeRows.h"
#include "ViewTestSupport.h"
#include "acquisition/SampleHistory.h"
#include "view/DrawingResources.h"
#include "view/TimeBase.h"

namespace {

constexpr int Y_FF = 78;
constexpr int Y_80 = 308;
constexpr int Y_7F = 310;
constexpr int Y_00 = 540;

SampleHistory HistoryOf(const std::vector<unsigned char>& samples)
{
    SampleHistory history;
    history.Append(samples.data(), int(samples.size()));
    return history;
}


ColumnPeak Peak(float v) { return {v, v, v, true}; }

}  // namespace

Q_DECLARE_METATYPE(std::vector<TraceStroke>)
Q_DECLARE_METATYPE(std::vector<ColumnPeak>)

class TestTimeBase : public QObject {
    Q_OBJECT

private slots:
    void init() { ResetSampleStore(); }

    // 64 samples a column: a single-sample spike is the whole height of its column, alternating
    // 00/FF is a band in every column, never an alias.
    void peakDetect_data()
    {
        QTest::addColumn<std::vector<unsigned char>>("samples");
        QTest::addColumn<int>("column");
        QTest::addColumn<TraceStroke>("expected");
        std::vector<unsigned char> spike(6400, 0x00);
        spike[3210] = 0xFF;  // in column 3210 / 64 = 50
        QTest::newRow("spike, its column") << spike << 50 << Stroke(Y_FF, Y_00);
        QTest::newRow("spike, before") << spike << 49 << Stroke(Y_00, Y_00);
        // Column 51 joins column 50's last sample, a 0.
        QTest::newRow("spike, after") << spike << 51 << Stroke(Y_00, Y_00);
        std::vector<unsigned char> alternating(6400);
        for (std::size_t i = 0; i < alternating.size(); ++i)
            alternating[i] = i % 2 ? 0xFF : 0x00;
        QTest::newRow("alternating, first") << alternating << 0 << Stroke(Y_FF, Y_00);
        QTest::newRow("alternating, middle") << alternating << 77 << Stroke(Y_FF, Y_00);
        QTest::newRow("alternating, newest") << alternating << 99 << Stroke(Y_FF, Y_00);
    }

    void peakDetect()
    {
        QFETCH(std::vector<unsigned char>, samples);
        QFETCH(int, column);
        QFETCH(TraceStroke, expected);
        const SampleHistory history = HistoryOf(samples);
        CTimeBase timeBase;
        timeBase.SetZoom({6}, history);
        timeBase.Follow(history, ComputePlotLayout(kClient), 0, false);
        QVERIFY(timeBase.Frame() && timeBase.Frame()->kind == FrameKind::Sweep);
        QCOMPARE(timeBase.Strokes().at(std::size_t(column)), expected);
    }

    // The sweep writes its columns left to right: 6400 samples fill columns 0..99, column 100 is
    // the gap, and the columns beyond hold nothing yet. The next 64 samples go into column 100,
    // and only that column and the gap after it change.
    void sweepAndItsGap()
    {
        SampleHistory history = HistoryOf(std::vector<unsigned char>(6400, 0x80));
        CTimeBase timeBase;
        timeBase.SetZoom({6}, history);
        const PlotLayout layout = ComputePlotLayout(kClient);
        timeBase.Follow(history, layout, 0, false);
        const std::vector<TraceStroke>& strokes = timeBase.Strokes();
        QCOMPARE(strokes.size(), std::size_t(642));
        QVERIFY(strokes[99].drawn);
        QVERIFY(!strokes[100].drawn);
        QVERIFY(!strokes[101].drawn);

        const std::vector<unsigned char> more(64, 0xFF);
        history.Append(more.data(), 64);
        const std::vector<ColumnSpan> changed = timeBase.Follow(history, layout, 50, false);
        QCOMPARE(timeBase.Strokes()[100], Stroke(Y_FF, Y_80));
        QCOMPARE(changed.size(), std::size_t(1));
        QCOMPARE(changed[0].first, TRACE_LEFT + 100 - 1);
        QCOMPARE(changed[0].last, TRACE_LEFT + 100 + 1);
    }

    // Four columns a sample: a sample is a step four columns wide, joined to the one before.
    void zoomedInSteps()
    {
        const SampleHistory history = HistoryOf({0x00, 0xFF, 0x00, 0x80});
        CTimeBase timeBase;
        timeBase.SetZoom({-2}, history);
        timeBase.Follow(history, ComputePlotLayout(kClient), 0, false);
        const std::vector<TraceStroke>& s = timeBase.Strokes();
        const std::vector<TraceStroke> expected{Stroke(Y_00, Y_00), Stroke(Y_00, Y_00), Stroke(Y_00, Y_00), Stroke(Y_00, Y_00),
                                                Stroke(Y_FF, Y_00), Stroke(Y_FF, Y_FF), Stroke(Y_FF, Y_FF), Stroke(Y_FF, Y_FF),
                                                Stroke(Y_FF, Y_00), Stroke(Y_00, Y_00), Stroke(Y_00, Y_00), Stroke(Y_00, Y_00),
                                                Stroke(Y_80, Y_00), Stroke(Y_80, Y_80), Stroke(Y_80, Y_80), Stroke(Y_80, Y_80)};
        QCOMPARE(std::vector<TraceStroke>(s.begin(), s.begin() + 16), expected);
        QVERIFY(!s[16].drawn);  // the gap: the next sample's first column
    }

    // A sawtooth 0..255 fed in chunks of random length, trigger Normal, rising through 0x80 at 50 %:
    // the edge (the sample 0x80, after 0x7F) stands in column 642 × 50 / 100 = 321 of every frame,
    // and from the first frame with samples all the way to its left edge on, no column changes again.
    void triggeredFrameStandsStill()
    {
        SampleHistory history;
        CTimeBase timeBase;
        timeBase.SetTrigger({TriggerMode::Normal, TriggerEdge::Rising, 0x80, 50}, false);
        const PlotLayout layout = ComputePlotLayout(kClient);
        std::mt19937 random(29);
        std::vector<unsigned char> chunk;
        qint64 next = 0;
        std::optional<std::vector<TraceStroke>> first;
        for (qint64 now = 0; history.End() < 20000; now += 50) {
            chunk.resize(std::uniform_int_distribution<std::size_t>(1, 700)(random));
            for (unsigned char& b : chunk)
                b = static_cast<unsigned char>(next++ % 256);
            history.Append(chunk.data(), int(chunk.size()));
            const std::vector<ColumnSpan> changed = timeBase.Follow(history, layout, now, false);
            if (!timeBase.TriggerColumn())
                continue;
            QCOMPARE(*timeBase.TriggerColumn(), 321);
            QCOMPARE(timeBase.Strokes()[321], Stroke(Y_80, Y_7F));
            // The first edges' frames reach back before the first sample.
            if (history.End() < 1200)
                continue;
            if (!first)
                first = timeBase.Strokes();
            else
                QVERIFY2(changed.empty() && timeBase.Strokes() == *first, qPrintable(QStringLiteral("at sample %1").arg(history.End())));
        }
        QVERIFY(first);
    }

    // Strokes kept from peaks before, only what changed drawn anew. Rows 10 pixels apart, baseline
    // 200, range 0..16: a value's y is 200 − 10 v. Before: 1, 2, 3 a column, strokes 190..190,
    // 180..190 (joined to the 1), 170..180.
    void strokesOfChangedPeaks_data()
    {
        QTest::addColumn<std::vector<ColumnPeak>>("before");
        QTest::addColumn<std::vector<TraceStroke>>("strokesBefore");
        QTest::addColumn<std::vector<ColumnPeak>>("after");
        QTest::addColumn<std::vector<TraceStroke>>("expected");
        const std::vector<ColumnPeak> rising{Peak(1), Peak(2), Peak(3)};
        const std::vector<TraceStroke> risingStrokes{Stroke(190, 190), Stroke(180, 190), Stroke(170, 180)};
        QTest::newRow("nothing changed") << rising << risingStrokes << rising << risingStrokes;
        // The column to the right joins the moved one's 5.
        QTest::newRow("a column moved") << rising << risingStrokes << std::vector{Peak(1), Peak(5), Peak(3)}
                                        << std::vector{Stroke(190, 190), Stroke(150, 190), Stroke(150, 170)};
        QTest::newRow("a gap opened") << rising << risingStrokes << std::vector{Peak(1), ColumnPeak{}, Peak(3)}
                                      << std::vector{Stroke(190, 190), TraceStroke{}, Stroke(170, 170)};
        const float nan = std::numeric_limits<float>::quiet_NaN();
        QTest::newRow("a column ends in a gap") << rising << risingStrokes << std::vector{Peak(1), ColumnPeak{2, 2, nan, true}, Peak(3)}
                                                << std::vector{Stroke(190, 190), Stroke(180, 190), Stroke(170, 170)};
        QTest::newRow("a column more") << std::vector{Peak(1), Peak(2)} << std::vector{Stroke(190, 190), Stroke(180, 190)} << rising
                                       << risingStrokes;
    }

    void strokesOfChangedPeaks()
    {
        QFETCH(std::vector<ColumnPeak>, before);
        QFETCH(std::vector<TraceStroke>, strokesBefore);
        QFETCH(std::vector<ColumnPeak>, after);
        QFETCH(std::vector<TraceStroke>, expected);
        PlotLayout layout{};
        layout.rowStep = 10;
        layout.baseline = 200;
        std::vector<TraceStroke> strokes = strokesBefore;
        UpdatePeakStrokes(strokes, before, after, layout, {0, 16});
        QCOMPARE(strokes, expected);
    }

    // Through the history: the oldest end shows the first sample held at the left edge, the newest
    // the last at the right; moving past either end stays there.
    void historyEnds()
    {
        std::vector<unsigned char> samples(HISTORY_CAPACITY + 5000);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<unsigned char>(i);
        const SampleHistory history = HistoryOf(samples);
        QCOMPARE(history.Begin(), qint64(5000));
        CTimeBase timeBase;
        const PlotLayout layout = ComputePlotLayout(kClient);
        timeBase.Follow(history, layout, 0, true);

        timeBase.ScrollToOldest(history);
        timeBase.Follow(history, layout, 0, true);
        QCOMPARE(timeBase.ShownSamples(history), std::pair(qint64(5000), qint64(5642)));
        timeBase.Scroll(history, -64);
        timeBase.Follow(history, layout, 0, true);
        QCOMPARE(timeBase.ShownSamples(history), std::pair(qint64(5000), qint64(5642)));
        timeBase.Scroll(history, 100);
        timeBase.Follow(history, layout, 0, true);
        QCOMPARE(timeBase.ShownSamples(history), std::pair(qint64(5100), qint64(5742)));

        timeBase.ScrollToNewest(history);
        timeBase.Scroll(history, 1);
        timeBase.Follow(history, layout, 0, true);
        QCOMPARE(timeBase.ShownSamples(history), std::pair(qint64(105000 - 642), qint64(105000)));
        // Zoomed out while looking back, the sample in the middle stays in the middle.
        timeBase.ScrollToOldest(history);
        timeBase.Scroll(history, 10000);
        timeBase.Follow(history, layout, 0, true);
        QCOMPARE(timeBase.ShownSamples(history).first + 321, qint64(15321));
        timeBase.SetZoom({2}, history);
        timeBase.Follow(history, layout, 0, true);
        // 4 a column: 15321 in column 3830, 321 columns from the left: the window from 3509 × 4.
        QCOMPARE(timeBase.ShownSamples(history), std::pair(qint64(14036), qint64(14036 + 642 * 4)));
    }

    // The readout beside the pointer reaches the window, never the picture kept behind it.
    void readoutOnTheWindowOnly()
    {
        const std::unique_ptr<CKivrelView> view = MakeView(800, 600);
        g_bTimerStarted = TRUE;  // as after the first document: no port is opened here
        view->OnInitialUpdate();
        FillSamples(0x40);
        QWidget* widget = view->GetSafeWidget();
        const QImage before = RenderView(*view);
        QMouseEvent move(QEvent::MouseMove, QPointF(TRACE_LEFT + 100, 300), widget->mapToGlobal(QPointF(TRACE_LEFT + 100, 300)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &move);
        const QImage shown = RenderView(*view);
        // The box's paper below right of the pointer, on the window only.
        const QRect box(TRACE_LEFT + 114, 318, 60, 10);
        const auto isPaper = [](QRgb p) { return p == qRgb(255, 255, 240); };
        QVERIFY(AnyPixelIn(shown, box, +isPaper));
        QVERIFY(!AnyPixelIn(g_bmpBackBuffer.Image(), box, +isPaper));
        QCOMPARE(before.copy(box), g_bmpBackBuffer.Image().copy(box).convertToFormat(before.format()));
    }
};

KIVREL_TEST_MAIN(TestTimeBase)
#include "tst_time_base.moc"
