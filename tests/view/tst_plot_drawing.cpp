#include <QtTest>

#include "TestMain.h"
#include "ViewTestSupport.h"
#include "view/PlotLayout.h"

namespace {

enum class Pixel { Frame, Background };

// The 800 x 600 worked example: rows 29 apart from the baseline 540, ticks 43 apart from x 60.
constexpr int BASELINE = 540;
constexpr int ROW_STEP = 29;
constexpr int COLUMN_STEP = 43;
constexpr int GRID_END = 705;

QImage RenderFresh(int width, int height, qreal ratio = 1)
{
    const auto view = MakeView(width, height);
    return RenderView(*view, ratio);
}

// Device pixels passing test across a line at one place along it: the line is level (across
// runs down a column) or upright (across runs along a row), and is looked for within
// [from, to). The count of the one run there, or -1 when the pixels do not form one run.
int RunAcross(const QImage& image, bool (*test)(QRgb), bool level, int along, int from, int to)
{
    int first = -1;
    int last = -1;
    int count = 0;
    for (int k = from; k < to; ++k) {
        if (test(level ? image.pixel(along, k) : image.pixel(k, along))) {
            first = first < 0 ? k : first;
            last = k;
            ++count;
        }
    }
    return count == 0 || count == last - first + 1 ? count : -1;
}

// The device pixels near logical coordinate c, with room for a pen on either side.
int Near(int c, qreal ratio) { return qFloor(c * ratio) - 3; }
int Past(int c, qreal ratio) { return qCeil((c + 1) * ratio) + 3; }

// Lengths of the runs of pixels passing test along a row of the image, from x to the end: the
// runs that pass, and the gaps between them.
void Runs(const QImage& image, int y, int x, int end, bool (*test)(QRgb), QList<int>* on, QList<int>* off)
{
    bool inRun = test(image.pixel(x, y));
    int length = 0;
    for (; x < end; ++x) {
        if (test(image.pixel(x, y)) != inRun) {
            (inRun ? on : off)->append(length);
            inRun = !inRun;
            length = 0;
        }
        ++length;
    }
    (inRun ? on : off)->append(length);
}

// Whether some 2 x 2 block of box, on even coordinates, is not all one colour: in a picture
// drawn at half the resolution and doubled, none is.
bool HasMixedBlock(const QImage& image, const QRect& box)
{
    for (int y = box.top() & ~1; y < box.bottom(); y += 2)
        for (int x = box.left() & ~1; x < box.right(); x += 2) {
            const QRgb p = image.pixel(x, y);
            if (image.pixel(x + 1, y) != p || image.pixel(x, y + 1) != p || image.pixel(x + 1, y + 1) != p)
                return true;
        }
    return false;
}

// The first column and the count of trace pixels in a device row, left of column end.
QPair<int, int> TraceInRow(const QImage& image, int y, int end)
{
    int first = -1;
    int count = 0;
    for (int x = 0; x < end; ++x)
        if (IsTraceColour(image.pixel(x, y))) {
            first = first < 0 ? x : first;
            ++count;
        }
    return {first, count};
}

}  // namespace

Q_DECLARE_METATYPE(Pixel)

class TestPlotDrawing : public QObject {
    Q_OBJECT

    // Samples all 200 (y 178): the trace crosses nothing that the structure checks look at.
    QImage m_example;

    // Whether the dark pixels inside box are the ink of text drawn with its top-left at origin:
    // the same extent as the font gives, within a pixel for smoothing. Ink reaching past the box
    // (a wide label runs into its row tick) is compared up to the box's edge.
    bool TextAt(const QRect& box, QPoint origin, const QString& text)
    {
        const QFontMetrics metrics(QGuiApplication::font());
        const QRect ink = metrics.tightBoundingRect(text).translated(origin.x(), origin.y() + metrics.ascent()) & box;
        const QRect found = PixelBounds(m_example, box, IsDark);
        const auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
        if (near(found.left(), ink.left()) && near(found.top(), ink.top()) && near(found.right(), ink.right()) && near(found.bottom(), ink.bottom()))
            return true;
        qWarning() << text << "expected ink" << ink << "found" << found;
        return false;
    }

private slots:
    void initTestCase()
    {
        ResetSampleStore();
        FillSamples(200);
        m_example = RenderFresh(800, 600);
        QCOMPARE(m_example.size(), QSize(800, 600));
        QCOMPARE(g_ringLength, 642);
    }

    void init() { ResetSampleStore(); }

    void frameAndAxes_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<Pixel>("expected");
        QTest::newRow("frame top left") << QPoint(10, 10) << Pixel::Frame;
        QTest::newRow("frame top right") << QPoint(790, 10) << Pixel::Frame;
        QTest::newRow("frame bottom right: a leftward line starts there") << QPoint(790, 590) << Pixel::Frame;
        QTest::newRow("frame bottom left") << QPoint(10, 590) << Pixel::Frame;
        QTest::newRow("frame top edge") << QPoint(400, 10) << Pixel::Frame;
        QTest::newRow("frame right edge") << QPoint(790, 300) << Pixel::Frame;
        QTest::newRow("frame bottom edge") << QPoint(400, 590) << Pixel::Frame;
        QTest::newRow("frame left edge") << QPoint(10, 300) << Pixel::Frame;
        QTest::newRow("outside the frame") << QPoint(5, 5) << Pixel::Background;
        QTest::newRow("outside the frame, bottom right") << QPoint(795, 595) << Pixel::Background;
        QTest::newRow("inside the frame") << QPoint(400, 12) << Pixel::Background;
        QTest::newRow("x axis start") << QPoint(60, BASELINE) << Pixel::Frame;
        QTest::newRow("x axis middle") << QPoint(300, BASELINE) << Pixel::Frame;
        QTest::newRow("x axis last pixel") << QPoint(GRID_END - 1, BASELINE) << Pixel::Frame;
        QTest::newRow("past the x axis") << QPoint(GRID_END + 2, BASELINE) << Pixel::Background;
        QTest::newRow("y axis bottom") << QPoint(60, BASELINE - 1) << Pixel::Frame;
        QTest::newRow("y axis middle") << QPoint(60, 300) << Pixel::Frame;
        QTest::newRow("y axis top") << QPoint(60, 77) << Pixel::Frame;
        QTest::newRow("above the y axis") << QPoint(60, 74) << Pixel::Background;
        QTest::newRow("beside the y axis") << QPoint(62, 300) << Pixel::Background;
        QTest::newRow("right of the grid") << QPoint(750, 300) << Pixel::Background;
    }

    void frameAndAxes()
    {
        QFETCH(QPoint, point);
        QFETCH(Pixel, expected);
        const QRgb p = m_example.pixel(point);
        if (expected == Pixel::Frame)
            QVERIFY2(IsFrameColour(p), qPrintable(QString::number(p, 16)));
        else
            QVERIFY2(IsBackground(p), qPrintable(QString::number(p, 16)));
    }

    // Text lies with its top-left corner at the given point, in the application's font.
    void caption()
    {
        const QString text = QStringLiteral("Tamrell: Scan RS232 1 Byte");
        QVERIFY(TextAt(QRect(12, 555, 300, 34), QPoint(30, 570), text));
    }

    // Seventeen ticks hang 10 pixels below the axis; the last one stands past the grid end.
    void columnTicks()
    {
        for (int k = 0; k <= 16; ++k) {
            const int x = 60 + k * COLUMN_STEP;
            for (int y = BASELINE + 1; y < BASELINE + 10; ++y)
                QVERIFY2(IsFrameColour(m_example.pixel(x, y)), qPrintable(QString("tick %1 at y %2").arg(k).arg(y)));
            QVERIFY2(IsBackground(m_example.pixel(x, BASELINE + 11)), qPrintable(QString("tick %1 too long").arg(k)));
            QVERIFY2(IsBackground(m_example.pixel(x + COLUMN_STEP / 2, BASELINE + 5)), qPrintable(QString("stray tick after %1").arg(k)));
        }
    }

    // Seventeen rows from the baseline up: a tick left of the axis, a dashed line to the grid
    // end, and the label left of the tick.
    void rows()
    {
        for (int n = 0; n <= 16; ++n) {
            const int y = BASELINE - n * ROW_STEP;
            const QString row = QString("row %1 at y %2").arg(n).arg(y);
            for (int x = 56; x <= 59; ++x)
                QVERIFY2(IsFrameColour(m_example.pixel(x, y)), qPrintable(row + ": tick"));
            QVERIFY2(IsBackground(m_example.pixel(57, y - 3)) && IsBackground(m_example.pixel(57, y + 3)), qPrintable(row + ": tick misplaced"));

            if (n > 0) {  // row 0 is the x axis, solid
                int dark = 0;
                int grey = 0;
                for (int x = 62; x < GRID_END; ++x) {
                    if (IsFrameColour(m_example.pixel(x, y)))
                        ++dark;
                    else if (IsBackground(m_example.pixel(x, y)))
                        ++grey;
                }
                QVERIFY2(dark > 300 && grey > 50, qPrintable(row + QString(": %1 dash, %2 gap pixels").arg(dark).arg(grey)));
                for (int x = GRID_END + 2; x < 790; ++x)
                    QVERIFY2(IsBackground(m_example.pixel(x, y)), qPrintable(row + QString(": drawn at x %1").arg(x)));
            }

            const QString label = n == 16 ? QStringLiteral("FF") : QString::asprintf("%02X", n * 16);
            QVERIFY2(TextAt(QRect(20, y - 13, 34, 26), QPoint(40, y - 7), label), qPrintable(row + ": label"));
        }
    }

    void traceHeight_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("y");
        QTest::newRow("0 on the baseline") << 0 << 540;
        QTest::newRow("16 on row 10") << 16 << 511;
        QTest::newRow("128 on row 80") << 128 << 308;
        QTest::newRow("255 below row FF") << 255 << 78;
    }

    // A flat trace three pixels thick from x 60 to 701, ends included.
    void traceHeight()
    {
        QFETCH(int, value);
        QFETCH(int, y);
        FillSamples(static_cast<unsigned char>(value));
        const QImage image = RenderFresh(800, 600);
        QCOMPARE(g_ringLength, 642);
        for (const int x : {59, 60, 400, 701, 702}) {
            for (int dy = -1; dy <= 1; ++dy)
                QVERIFY2(IsTraceColour(image.pixel(x, y + dy)), qPrintable(QString("(%1, %2)").arg(x).arg(y + dy)));
            QVERIFY2(!IsTraceColour(image.pixel(x, y - 2)) && !IsTraceColour(image.pixel(x, y + 2)), qPrintable(QString("too thick at x %1").arg(x)));
        }
        QVERIFY(!IsTraceColour(image.pixel(58, y)));
        QVERIFY(!IsTraceColour(image.pixel(703, y)));
    }

    void gapAtWritePosition_data()
    {
        QTest::addColumn<int>("writeIndex");
        QTest::addColumn<bool>("joined");
        QTest::newRow("write position 0") << 0 << true;
        QTest::newRow("at the jump") << 300 << false;
        QTest::newRow("just before the jump") << 299 << true;
        QTest::newRow("at the ring length") << 642 << true;
        QTest::newRow("beyond the ring length") << 5000 << true;
    }

    // Samples jump from 0 to 255 at position 300 (x 360): joined, a steep segment climbs the
    // rows between; broken, nothing red lies there.
    void gapAtWritePosition()
    {
        QFETCH(int, writeIndex);
        QFETCH(bool, joined);
        FillSamples(255);
        std::memset(g_samples, 0, 300);
        g_writeIndex = writeIndex;
        const QImage image = RenderFresh(800, 600);

        QCOMPARE(AnyPixelIn(image, QRect(357, 150, 6, 300), IsTraceColour), joined);
        // Both sides of the jump are drawn either way.
        QVERIFY(IsTraceColour(image.pixel(300, 540)));
        QVERIFY(IsTraceColour(image.pixel(420, 78)));
    }

    void narrowWindows_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("ringLength");
        QTest::newRow("60") << 60 << -24;
        QTest::newRow("87") << 87 << 0;
        QTest::newRow("88: one point") << 88 << 1;
    }

    // Too narrow for a line: no trace, but the frame and the caption are still drawn.
    void narrowWindows()
    {
        QFETCH(int, width);
        QFETCH(int, ringLength);
        FillSamples(128);
        const QImage image = RenderFresh(width, 300);
        QCOMPARE(image.width(), width);
        QCOMPARE(g_ringLength, ringLength);
        QVERIFY(!AnyPixelIn(image, image.rect(), IsTraceColour));
        QVERIFY(IsFrameColour(image.pixel(10, 10)));
        QVERIFY(IsFrameColour(image.pixel(width - 10, 290)));
        QVERIFY(AnyPixelIn(image, QRect(30, 270, width - 30, 16), IsDark));
    }

    void scaled_data()
    {
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<int>("pen");
        QTest::addColumn<int>("dash");
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("trace");
        // A one-pixel pen is one logical pixel rounded to device pixels: 1.25 -> 1, 1.5 -> 2. A
        // dash is 18 of a period of 24 logical pixels: 18 x 1.25 = 22.5 -> 23 of 24 x 1.25 = 30;
        // 27 of 36; 36 of 48. The level trace is 3 logical pixels: 3.75 -> 4, 4.5 -> 5, 6.
        QTest::newRow("1") << 1.0 << 1 << 18 << 6 << 3;
        QTest::newRow("1.25") << 1.25 << 1 << 23 << 7 << 4;
        QTest::newRow("1.5") << 1.5 << 2 << 27 << 9 << 5;
        QTest::newRow("2") << 2.0 << 2 << 36 << 12 << 6;
    }

    // On a scaled screen the layout stays in logical pixels while every line is drawn in whole
    // device pixels: each frame line, axis, tick and row as wide as the others, every dash and
    // gap as long as the others, the trace three logical pixels thick.
    void scaled()
    {
        QFETCH(qreal, ratio);
        QFETCH(int, pen);
        QFETCH(int, dash);
        QFETCH(int, gap);
        QFETCH(int, trace);
        FillSamples(200);  // the trace at y 178, clear of the rows
        const QImage image = RenderFresh(800, 600, ratio);
        QCOMPARE(image.size(), QSize(qCeil(800 * ratio), qCeil(600 * ratio)));
        QCOMPARE(g_ringLength, 642);
        const auto device = [ratio](int c) { return int(c * ratio); };

        // Level lines: frame top and bottom, the x axis; upright: frame sides, the y axis, ticks.
        const struct {
            const char* what;
            bool level;
            int along;
            int at;
        } lines[] = {{"frame top", true, 400, 10}, {"frame bottom", true, 400, 590}, {"x axis", true, 300, BASELINE},
                     {"frame left", false, 300, 10}, {"frame right", false, 300, 790}, {"y axis", false, 300, 60},
                     {"first tick", false, BASELINE + 5, 60}, {"middle tick", false, BASELINE + 5, 60 + 8 * COLUMN_STEP},
                     {"last tick", false, BASELINE + 5, 60 + 16 * COLUMN_STEP}};
        for (const auto& line : lines) {
            const int across = RunAcross(image, IsFrameColour, line.level, device(line.along), Near(line.at, ratio), Past(line.at, ratio));
            QVERIFY2(across == pen, qPrintable(QString("%1: %2 device pixels wide").arg(line.what).arg(across)));
        }

        for (int n = 1; n <= 16; ++n) {
            const int y = BASELINE - n * ROW_STEP;
            const QString row = QString("row %1").arg(n);
            // As wide wherever it is drawn, from past the y axis to the grid end.
            int top = -1;  // the row's first device row
            for (int x = device(62); x < device(GRID_END); ++x) {
                const int across = RunAcross(image, IsFrameColour, true, x, Near(y, ratio), Past(y, ratio));
                QVERIFY2(across == 0 || across == pen, qPrintable(row + QString(": %1 device pixels wide at x %2").arg(across).arg(x)));
                if (top < 0 && across > 0)
                    top = PixelBounds(image, QRect(x, Near(y, ratio), 1, Past(y, ratio) - Near(y, ratio)), IsFrameColour).top();
            }
            QVERIFY2(top >= 0, qPrintable(row + ": not drawn"));

            // Along the row's top pixels: the first dash joins the row's tick, the last is cut at
            // the grid end; every dash and gap between is whole.
            QList<int> dashes;
            QList<int> gaps;
            Runs(image, top, device(62), device(GRID_END), IsFrameColour, &dashes, &gaps);
            QVERIFY2(dashes.size() > 20, qPrintable(row));
            for (int k = 0; k + 1 < dashes.size(); ++k) {
                QVERIFY2(k == 0 || dashes[k] == dash, qPrintable(row + QString(": dash %1 is %2 long").arg(k).arg(dashes[k])));
                QVERIFY2(gaps[k] == gap, qPrintable(row + QString(": gap %1 is %2 long").arg(k).arg(gaps[k])));
            }
        }

        for (const int x : {100, 400, 650}) {
            const int across = RunAcross(image, IsTraceColour, true, device(x), Near(178, ratio), Past(178, ratio));
            QVERIFY2(across == trace, qPrintable(QString("trace at x %1: %2 device pixels thick").arg(x).arg(across)));
        }
    }

    // At two device pixels a logical one, text and a sloped trace are drawn at the device's
    // resolution, not as a logical picture doubled.
    void deviceResolution()
    {
        // 340 high: rows (320 x 80 / 100) / 16 = 16 apart, so sample i lies at y 280 - i and the
        // trace climbs at 45 degrees from x 60 to 315.
        QCOMPARE(ComputePlotLayout(CRect{0, 0, 800, 340}).rowStep, 16);
        for (int i = 0; i < 256; ++i)
            g_samples[i] = static_cast<unsigned char>(i);
        const QImage image = RenderFresh(800, 340, 2);

        QVERIFY2(HasMixedBlock(image, QRect(60, 620, 600, 32)), "caption");
        QVERIFY2(HasMixedBlock(image, QRect(200, 80, 400, 400)), "trace");
        // Six device pixels thick at 45 degrees: 6 x sqrt(2) = 8.5 across a row, which moves one
        // column left with every row up. (The trace drops back to 0 at x 316.)
        for (int y = 2 * 140; y < 2 * 150; ++y) {
            const auto [first, count] = TraceInRow(image, y, 2 * 300);
            const QString where = QString("row %1: %2 pixels from x %3").arg(y).arg(count).arg(first);
            QVERIFY2(count == 8 || count == 9, qPrintable(where));
            QVERIFY2(first == TraceInRow(image, y + 1, 2 * 300).first + 1, qPrintable(where));
        }
    }

    void layout_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<int>("rowStep");
        QTest::addColumn<int>("plotWidth");
        QTest::addColumn<int>("ringLength");
        QTest::addColumn<int>("columnStep");
        QTest::addColumn<int>("baseline");
        QTest::addColumn<int>("gridEnd");
        QTest::newRow("800 x 600") << QSize(800, 600) << 29 << 702 << 642 << 43 << 540 << 705;
        QTest::newRow("0 x 0: steps go backwards") << QSize(0, 0) << -1 << -18 << -78 << -1 << -60 << 45;
        QTest::newRow("width 87: empty ring") << QSize(87, 600) << 29 << 60 << 0 << 3 << 540 << 105;
        QTest::newRow("width 88: one sample") << QSize(88, 600) << 29 << 61 << 1 << 3 << 540 << 105;
        QTest::newRow("height 39: rows collapse") << QSize(800, 39) << 0 << 702 << 642 << 43 << -21 << 705;
        QTest::newRow("height 40: one pixel apart") << QSize(800, 40) << 1 << 702 << 642 << 43 << -20 << 705;
        QTest::newRow("width 111198: fills the store") << QSize(111198, 600) << 29 << 100060 << 100000 << 6253 << 540 << 93855;
        QTest::newRow("width 111199: capped") << QSize(111199, 600) << 29 << 100061 << 100000 << 6253 << 540 << 93855;
    }

    void layout()
    {
        QFETCH(QSize, client);
        const PlotLayout l = ComputePlotLayout(CRect{0, 0, client.width(), client.height()});
        QTEST(l.rowStep, "rowStep");
        QTEST(l.plotWidth, "plotWidth");
        QTEST(l.ringLength, "ringLength");
        QTEST(l.columnStep, "columnStep");
        QTEST(l.baseline, "baseline");
        QTEST(l.gridEnd, "gridEnd");
    }
};


KIVREL_TEST_MAIN(TestPlotDrawing)
#include "tst_plot_drawing.moc"
