// Numbers drawn: the vertical range and its labels, a trace a channel at worked heights, gaps,
// the trigger on another channel, and the picture on the window as a full paint draws it.
//
// The layout of 800 x 600: rowStep 29, baseline 540, the top row at 540 − 16 × 29 = 76, 642
// columns from x = 60. A value v over the range [low, high] stands at
// 540 − floor((v − low) × 464 / (high − low)).

#include <QGuiApplication>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <limits>
#include <random>

#include "NumberGap.h"
#include "TestMain.h"
#include "TraceStrokeRows.h"
#include "ViewTestSupport.h"
#include "acquisition/ChannelHistory.h"
#include "acquisition/PortNames.h"
#include "view/TimeBase.h"
#include "view/VerticalScale.h"

namespace {

void AppendRows(ChannelHistory& numbers, int count, double a, double b)
{
    const double row[] = {a, b};
    for (int i = 0; i < count; ++i)
        numbers.AppendRow(row, std::isnan(b) ? 1 : 2);
}

// The pixels a row label leaves left of the axis: the text ending at x = 55, on the grey.
QImage LabelPixels(const QString& text, int height)
{
    QImage image(44, height, QImage::Format_RGB32);
    image.fill(qRgb(160, 160, 160));
    QPainter painter(&image);
    painter.setPen(Qt::black);
    painter.drawText(55 - painter.fontMetrics().horizontalAdvance(text) - 11, painter.fontMetrics().ascent(), text);
    return image;
}

}  // namespace

Q_DECLARE_METATYPE(VerticalRange)

class TestNumbersPicture : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        SetPortSampleFormat(QStringLiteral("COM1"), {});
        ReceivedNumbers().Clear();
    }

    // Round values with a 5 % margin, in 16 steps of 1, 2 or 5 × 10^n from a multiple of the step.
    void roundRange_data()
    {
        QTest::addColumn<double>("min");
        QTest::addColumn<double>("max");
        QTest::addColumn<VerticalRange>("expected");
        // 0.95 .. 2.05 needs 0.06875 a row: 0.1 from 0.9.
        QTest::newRow("a:1,b:2") << 1.0 << 2.0 << VerticalRange{0.9, 2.5};
        // -51.15 .. 1074.15 needs 70.3 a row: 100 from -100.
        QTest::newRow("analogRead") << 0.0 << 1023.0 << VerticalRange{-100, 1500};
        // Flat: 10 % of the value either side, 460.8 .. 563.2, 6.4 a row: 10 from 460.
        QTest::newRow("flat") << 512.0 << 512.0 << VerticalRange{460, 620};
        // Flat at zero: ±1, 0.125 a row: 0.2 from -1.
        QTest::newRow("flat zero") << 0.0 << 0.0 << VerticalRange{-1, 2.2};
        QTest::newRow("negative") << -300.0 << -200.0 << VerticalRange{-310, -150};
        // 0.88 .. 16.72: 1 a row from 0 ends at 16, short of 16.72, so 2 a row.
        QTest::newRow("next step") << 1.6 << 16.0 << VerticalRange{0, 32};
        // Denormals: the finest step, 1e-300, from 0.
        QTest::newRow("denormal") << 1e-320 << 1e-320 << VerticalRange{0, 1.6e-299};
    }

    void roundRange()
    {
        QFETCH(double, min);
        QFETCH(double, max);
        QFETCH(VerticalRange, expected);
        const VerticalRange range = RoundRangeCovering(min, max);
        QCOMPARE(range.low, expected.low);
        QCOMPARE(range.high, expected.high);
    }

    void rowLabels_data()
    {
        QTest::addColumn<VerticalRange>("range");
        QTest::addColumn<QStringList>("some");  // rows 0, 1, 5 and 16
        QTest::newRow("tenths") << VerticalRange{0.9, 2.5} << QStringList{"0.9", "1.0", "1.4", "2.5"};
        QTest::newRow("hundreds") << VerticalRange{-100, 1500} << QStringList{"-100", "0", "400", "1500"};
        QTest::newRow("no minus zero") << VerticalRange{-1, 2.2} << QStringList{"-1.0", "-0.8", "0.0", "2.2"};
        // Set by the user: 6.25 a row.
        QTest::newRow("user's 0..100") << VerticalRange{0, 100} << QStringList{"0.00", "6.25", "31.25", "100.00"};
        QTest::newRow("user's 0..1") << VerticalRange{0, 1} << QStringList{"0.0000", "0.0625", "0.3125", "1.0000"};
    }

    void rowLabels()
    {
        QFETCH(VerticalRange, range);
        QFETCH(QStringList, some);
        const QStringList labels = RowLabels(range);
        QCOMPARE(labels.size(), 17);
        QCOMPARE((QStringList{labels[0], labels[1], labels[5], labels[16]}), some);
    }

    // The automatic range stays while what is in view stays inside it, moves when it leaves,
    // and starts afresh with new numbers; a range set by the user is kept whatever comes.
    void automaticRangeStaysUntilLeft()
    {
        CVerticalScale scale;
        QVERIFY(scale.Follow(std::pair(1.0, 2.0), 7));
        QCOMPARE(scale.Shown(), (VerticalRange{0.9, 2.5}));
        QVERIFY(!scale.Follow(std::pair(1.5, 2.4), 7));
        QVERIFY(!scale.Follow(std::pair(0.9, 2.5), 7));
        QVERIFY(!scale.Follow(std::nullopt, 7));
        QCOMPARE(scale.Shown(), (VerticalRange{0.9, 2.5}));
        // 0.92 .. 2.68: 0.2 a row from 0.8.
        QVERIFY(scale.Follow(std::pair(1.0, 2.6), 7));
        QCOMPARE(scale.Shown(), (VerticalRange{0.8, 4.0}));
        // Inside, but numbers of another generation.
        QVERIFY(scale.Follow(std::pair(1.0, 2.0), 8));
        QCOMPARE(scale.Shown(), (VerticalRange{0.9, 2.5}));
        scale.SetFixed(VerticalRange{0, 100});
        QVERIFY(scale.Follow(std::pair(-500.0, 500.0), 8));
        QCOMPARE(scale.Shown(), (VerticalRange{0, 100}));
    }

    // Rows a:1,b:2 over 0.9..2.5: a at 540 − floor(0.1 × 290) = 511, b at 540 − floor(1.1 × 290)
    // = 221. Actual Size is the sweep: 100 rows fill columns 0..99, column 100 is the gap.
    // Channel b says nothing in rows 40..59: a gap, and row 60's 1.5 (at 540 − 174 = 366) is not
    // joined to the 2 before it.
    void channelsAtWorkedHeights()
    {
        ChannelHistory numbers;
        AppendRows(numbers, 40, 1, 2);
        AppendRows(numbers, 20, 1, NaN);
        AppendRows(numbers, 40, 1, 1.5);
        CTimeBase timeBase;
        timeBase.Follow(numbers, ComputePlotLayout(kClient), 0, false);
        QVERIFY(timeBase.Frame() && timeBase.Frame()->kind == FrameKind::Sweep);
        QCOMPARE(timeBase.ShownVerticalRange(), (VerticalRange{0.9, 2.5}));
        QCOMPARE(timeBase.StrokeChannels(), 2);
        const std::vector<TraceStroke>& a = timeBase.Strokes(0);
        const std::vector<TraceStroke>& b = timeBase.Strokes(1);
        QCOMPARE(a[0], Stroke(511, 511));
        QCOMPARE(a[50], Stroke(511, 511));
        QCOMPARE(b[39], Stroke(221, 221));
        QVERIFY(!b[40].drawn);
        QVERIFY(!b[59].drawn);
        QCOMPARE(b[60], Stroke(366, 366));
        QVERIFY(!a[100].drawn);
        QVERIFY(!b[100].drawn);
    }

    // Four rows a column, a gap mid-column: the column shows the numbers around it, a column of
    // only gaps is absent.
    void gapsInWideColumns()
    {
        ChannelHistory numbers;
        AppendRows(numbers, 2, 1, 2);
        AppendRows(numbers, 6, 1, NaN);  // column 0: 2, 2, NaN, NaN; column 1: NaN only
        AppendRows(numbers, 4, 1, 1.5);
        CTimeBase timeBase;
        timeBase.SetZoom({2}, numbers.Channel(0));
        timeBase.Follow(numbers, ComputePlotLayout(kClient), 0, false);
        QCOMPARE(timeBase.Strokes(1)[0], Stroke(221, 221));
        QVERIFY(!timeBase.Strokes(1)[1].drawn);
        QCOMPARE(timeBase.Strokes(1)[2], Stroke(366, 366));
    }

    // a stays at 1, b is a sawtooth 0..9: over -1..15 (a row a unit), the level 4.5 rising with
    // a hysteresis of 2 × 16 / 256 = 0.125 fires at every 5 after a 4. On b the edge stands in
    // column 321, its 5 (at 540 − 6 × 29 = 366) joined to the 4 before (395); on a there is none.
    void triggerOnSecondChannel()
    {
        ChannelHistory numbers;
        for (int i = 0; i < 2000; ++i)
            AppendRows(numbers, 1, 1, i % 10);
        for (const int channel : {1, 0}) {
            CTimeBase timeBase;
            timeBase.Follow(numbers, ComputePlotLayout(kClient), 0, false);  // the range first
            QCOMPARE(timeBase.ShownVerticalRange(), (VerticalRange{-1, 15}));
            TriggerSettings trigger{TriggerMode::Normal, TriggerEdge::Rising, 4.5, 50, channel};
            timeBase.SetTrigger(trigger, false);
            timeBase.Follow(numbers, ComputePlotLayout(kClient), 0, false);
            if (channel == 0) {
                QVERIFY(timeBase.TriggerWaiting());
                continue;
            }
            QCOMPARE(timeBase.TriggerColumn().value_or(-1), 321);
            QCOMPARE(timeBase.Strokes(1)[321], Stroke(366, 395));
            QCOMPARE(timeBase.Strokes(0)[321], Stroke(540 - 58, 540 - 58));
        }
    }

    // The window at 800 x 600 with COM1 in text: a in red at y 511, b in the second colour at
    // y 221, the rows labelled 0.9 .. 2.5 ending left of the axis, a legend at the top left.
    void drawnOnTheWindow()
    {
        SetPortSampleFormat(QStringLiteral("COM1"), {SampleFormat::Text, 1});
        ReceivedNumbers().Clear();
        AppendRows(ReceivedNumbers(), 100, 1, 2);
        ReceivedNumbers().SetLabel(0, QStringLiteral("a"));
        ReceivedNumbers().SetLabel(1, QStringLiteral("b"));
        g_bTimerStarted = TRUE;  // no port
        const std::unique_ptr<CKivrelView> view = MakeView(800, 600);
        view->OnInitialUpdate();
        const QImage image = RenderView(*view);
        const QRgb blue = qRgb(0, 114, 178);
        for (const int x : {TRACE_LEFT, TRACE_LEFT + 50, TRACE_LEFT + 99}) {
            QVERIFY(IsTraceColour(image.pixel(x, 511)));
            QCOMPARE(image.pixel(x, 221), blue);
        }
        QVERIFY(IsBackground(image.pixel(TRACE_LEFT + 101, 512)));  // past the gap (511 is a grid row)
        const int height = QFontMetrics(QGuiApplication::font()).height();
        for (const auto& [row, text] : {std::pair(0, "0.9"), std::pair(1, "1.0"), std::pair(11, "2.0"), std::pair(16, "2.5")}) {
            const int y = 540 - row * 29;
            QCOMPARE(image.copy(11, y - 7, 44, height), LabelPixels(QString::fromLatin1(text), height));
        }
        // The legend's swatches inside the plot's top left, below the top row.
        QVERIFY(AnyPixelIn(image, QRect(TRACE_LEFT, 77, 40, 2 * height + 20), [](QRgb p) { return p == qRgb(255, 0, 0); }));
        QVERIFY(AnyPixelIn(image, QRect(TRACE_LEFT, 77, 40, 2 * height + 20), [](QRgb p) { return p == qRgb(0, 114, 178); }));
    }

    // The user's range 0..4 (0.25 a row): a at 540 − 464 / 4 = 424, b at 540 − 232 = 308, rows
    // labelled with two decimals; the level 1.5 of a trigger on b marked at 540 − 174 = 366 in b's
    // colour right of the plot; back to automatic, 0.9..2.5 again.
    void rangeSetByTheUserAndLevelMark()
    {
        SetPortSampleFormat(QStringLiteral("COM1"), {SampleFormat::Text, 1});
        ReceivedNumbers().Clear();
        AppendRows(ReceivedNumbers(), 100, 1, 2);
        g_bTimerStarted = TRUE;
        const std::unique_ptr<CKivrelView> view = MakeView(800, 600);
        view->OnInitialUpdate();
        view->SetVerticalRange(VerticalRange{0, 4});
        view->SetTrigger({TriggerMode::Auto, TriggerEdge::Rising, 1.5, 50, 1});
        QCOMPARE(view->ShownVerticalRange(), (VerticalRange{0, 4}));
        const QImage image = RenderView(*view);
        QVERIFY(IsTraceColour(image.pixel(TRACE_LEFT + 50, 424)));
        QCOMPARE(image.pixel(TRACE_LEFT + 50, 308), qRgb(0, 114, 178));
        const int height = QFontMetrics(QGuiApplication::font()).height();
        QCOMPARE(image.copy(11, 540 - 29 - 7, 44, height), LabelPixels(QStringLiteral("0.25"), height));
        // The mark's tip: x = 60 + 642 + 2, at the level's row.
        QCOMPARE(image.pixel(TRACE_LEFT + 642 + 2, 366), qRgb(0, 114, 178));
        view->SetVerticalRange(std::nullopt);
        QVERIFY(!view->FixedVerticalRange());
        QCOMPARE(view->ShownVerticalRange(), (VerticalRange{0.9, 2.5}));
    }

    // Rows of up to three channels, with gaps, labels and ranges that move: after every tick the
    // window shows exactly what the full paint draws.
    void windowMatchesFullComposition()
    {
        SetPortSampleFormat(QStringLiteral("COM1"), {SampleFormat::Text, 1});
        ReceivedNumbers().Clear();
        g_bTimerStarted = TRUE;
        const std::unique_ptr<CKivrelView> view = MakeView(800, 600);
        QWidget* window = view->GetSafeWidget();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        view->OnInitialUpdate();
        OnScreen(window);
        std::mt19937 random(5);
        double scale = 1;
        for (int step = 0; step < 40; ++step) {
            if (step % 10 == 9)
                scale *= 7;  // the data leaves the range
            if (step == 20)
                ReceivedNumbers().SetLabel(2, QStringLiteral("third"));
            if (step == 30)
                view->SetZoom({3});
            const int rows = int(random() % 200);
            for (int i = 0; i < rows; ++i) {
                const double row[] = {scale * double(random() % 100), random() % 5 ? scale * double(random() % 50) : NaN, scale};
                ReceivedNumbers().AppendRow(row, step < 5 ? 2 : 3);
            }
            view->UpdatePicture();
            const QImage screen = OnScreen(window);
            QVERIFY2(screen == FullComposition(*view, window->size()), qPrintable(QStringLiteral("step %1").arg(step)));
        }
    }
};

KIVREL_TEST_MAIN(TestNumbersPicture)
#include "tst_numbers_picture.moc"
