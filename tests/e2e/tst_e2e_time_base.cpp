// The time base in the real program with a pseudo-terminal as COM1: a triggered wave stands still
// while it keeps arriving, and Zoom Out pressed in the window draws columns of many samples.
//
// Away from Actual Size's ring the trace is drawn column by column: each screen column a vertical
// stroke, 3 pixels wide, from its lowest to its highest sample, joined to the last sample of the
// column drawn just before it. On the 1024 x 678 view of these tests (see TraceCheck.cpp) the
// plot has 843 columns, column c at x = 60 + c, and value v at y = 618 - 2v.

#include <QtTest>

#include <QRandomGenerator>
#include <optional>

#include "E2eHarness.h"
#include "PseudoTerminal.h"

using namespace e2e;

namespace {

// What one screen column draws: a stroke over the values low to high, or nothing.
struct Stroke {
    int low;
    int high;
};
using Strokes = QVector<std::optional<Stroke>>;

// The strokes of screen columns that show these samples each (an empty column draws nothing and
// the next one is joined to none).
Strokes strokesOf(const QVector<QByteArray>& columns)
{
    Strokes strokes;
    int joined = -1;  // the last sample of the column before; -1: none
    for (const QByteArray& samples : columns) {
        if (samples.isEmpty()) {
            strokes.append(std::nullopt);
            joined = -1;
            continue;
        }
        int low = 255, high = 0;
        for (const char s : samples) {
            low = std::min(low, int(static_cast<unsigned char>(s)));
            high = std::max(high, int(static_cast<unsigned char>(s)));
        }
        if (joined >= 0) {
            low = std::min(low, joined);
            high = std::max(high, joined);
        }
        strokes.append(Stroke{low, high});
        joined = int(static_cast<unsigned char>(samples.back()));
    }
    return strokes;
}

// Compares the red of the view's plot, from its left edge to the column right of the last
// stroke's reach, with the strokes: a stroke of column c covers x 60 + c - 1 to 60 + c + 1 and
// y from its high value's row - 1 to its low value's row + 1. The time ruler's ticks, 5 pixels
// high in the frame's colour above the axis, lie over the trace. Answers the first difference.
QString strokesMismatch(const QImage& view, const Strokes& strokes)
{
    const QSize size = view.size();
    const int columns = ringLengthFor(size);
    if (columns == 0 || strokes.size() != columns)
        return QStringLiteral("no worked strokes for a view of %1 x %2").arg(size.width()).arg(size.height());
    const int axis = sampleY(size, 0);
    const auto tick = [&](int x, int y) { return y >= axis - 5 && y < axis && (view.pixel(x, y) & 0xFFFFFF) == kFrame; };
    for (int x = 0; x <= 60 + columns + 1; ++x) {
        for (int y = 0; y < size.height(); ++y) {
            bool expected = false;
            for (int c = std::max(0, x - 61); c <= std::min(int(columns) - 1, x - 59) && !expected; ++c) {
                const std::optional<Stroke>& s = strokes[c];
                expected = s && y >= sampleY(size, s->high) - 1 && y <= sampleY(size, s->low) + 1;
            }
            const bool red = (view.pixel(x, y) & 0xFFFFFF) == kTrace;
            if (red != expected && !(expected && tick(x, y)))
                return QStringLiteral("(%1, %2) is %3, column %4's stroke says otherwise").arg(x).arg(y).arg(red ? "red" : "not red").arg(x - 60);
        }
    }
    return {};
}

// Waits until the view shows the strokes; on time-out answers the last difference and leaves the
// picture in a PNG beside the test.
QString waitForStrokes(const QRect& view, const Strokes& strokes, const QString& shotName)
{
    QString mismatch;
    QImage shot;
    if (waitFor([&] { return (mismatch = strokesMismatch(shot = grab(view), strokes)).isEmpty(); }))
        return {};
    shot.save(QDir::current().filePath(shotName + QStringLiteral(".png")));
    return mismatch;
}

// A sawtooth 00, 01 ... FF, 00 ... written into the line in chunks of random length (a fixed
// seed: the same chunks every run) while the event loop runs.
class SawtoothFeed : public QObject {
public:
    explicit SawtoothFeed(PseudoTerminal& pty) : m_pty(pty)
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            QByteArray chunk(int(m_random.bounded(1, 200)), '\0');
            for (char& byte : chunk)
                byte = char(m_sent++ & 0xFF);
            m_failed = m_failed || !m_pty.write(chunk.constData(), size_t(chunk.size()));
        });
        m_timer.start(20);
    }
    qint64 sent() const { return m_sent; }
    bool failed() const { return m_failed; }

private:
    PseudoTerminal& m_pty;
    QTimer m_timer;
    QRandomGenerator m_random{29};
    qint64 m_sent = 0;
    bool m_failed = false;
};

}  // namespace

class TestE2eTimeBase : public ProgramTest {
    Q_OBJECT

    QString port() const { return QStringLiteral("--port=%1").arg(QString::fromStdString(m_pty->slavePath())); }

    // The pointer off the plot, so no readout is drawn beside it.
    void pointerAway()
    {
        tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(m_view.left() + 5), QString::number(m_view.top() + 5)});
    }

private slots:
    // Triggered on the rising edge through 0x80 with the edge in the middle, a sawtooth that keeps
    // arriving in chunks of any length shows the same picture frame after frame.
    void triggeredSawtoothStandsStill()
    {
        startShowing({port(), QStringLiteral("--trigger=normal,rising,0x80,50")});
        if (QTest::currentTestFailed())
            return;
        pointerAway();
        SawtoothFeed feed(*m_pty);

        // The edge is the sample 0x80 (the first at or above the level after one at or below
        // 0x7E); it stands at column 843 x 50 / 100 = 421, so column c shows (0x80 + c - 421)
        // mod 256: 0xDB at column 0, 0x00 at columns 37, 293, 549 and 805, 0xFF just before them.
        // One sample a column: each stroke joins the sample before, so the fall from FF to 00
        // draws a full-height stroke.
        QVector<QByteArray> columns;
        for (int c = 0; c < 843; ++c)
            columns.append(QByteArray(1, char((0x80 + c - 421) & 0xFF)));
        QCOMPARE(columns[0], QByteArray(1, char(0xDB)));
        QCOMPARE(columns[293], QByteArray(1, char(0x00)));
        const QString mismatch = waitForStrokes(m_view, strokesOf(columns), QStringLiteral("e2e-time-base-trigger"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        // The plot's trace rows (FF at y 108, 00 at 618, the pen reaches 3 further) from the
        // left of the first stroke past the level's mark on the right.
        const QRect traceArea(m_view.left() + 57, m_view.top() + 105, 843 + 20, 618 + 3 - 105 + 1);
        const QImage before = grab(traceArea);
        const qint64 sentBefore = feed.sent();
        QTest::qWait(1000);
        const QImage after = grab(traceArea);
        const qint64 sentDuring = feed.sent() - sentBefore;
        QVERIFY(!feed.failed());
        QVERIFY2(sentDuring > 0 && m_pty->pendingOnSlave() < sentDuring, "the program did not read the second's bytes");
        if (before != after) {
            before.save(QDir::current().filePath(QStringLiteral("e2e-time-base-before.png")));
            after.save(QDir::current().filePath(QStringLiteral("e2e-time-base-after.png")));
            QFAIL("the triggered picture moved within a second");
        }
    }

    // Zoom Out four times from Actual Size: 2, 4, 8, then 16 samples a column.
    void zoomOutFourTimesShowsSixteenSamplesAColumn()
    {
        startShowing({port()});
        if (QTest::currentTestFailed())
            return;
        activate(m_window);
        pointerAway();
        keys({QStringLiteral("ctrl+minus"), QStringLiteral("ctrl+minus"), QStringLiteral("ctrl+minus"), QStringLiteral("ctrl+minus")});

        // 100 periods of 48 samples 0x30 then 16 samples 0xD0: 6400 samples from sample 0, the
        // sweep's columns from screen column 0.
        //  - 16 a column: 400 columns, every fourth (3, 7, ...) all 0xD0, the others all 0x30.
        //    Joined to the column before: columns 4, 8 ... and 3, 7 ... span 30..D0, columns 1, 2,
        //    5, 6 ... and column 0 (nothing before it) stay flat at 0x30; nothing from column 400.
        //  - 8 a column would draw 800 columns, with flat columns at 0xD0 (7, 15 ...);
        //  - 32 a column 200 columns, every one spanning 30..D0 with no flat column.
        QByteArray bytes;
        for (int period = 0; period < 100; ++period)
            bytes += levels({{48, 0x30}, {16, 0xD0}});
        QVERIFY(m_pty->write(bytes.constData(), size_t(bytes.size())));

        QVector<QByteArray> columns(843);
        for (int c = 0; c < 400; ++c)
            columns[c] = bytes.mid(16 * c, 16);
        const Strokes strokes = strokesOf(columns);
        QCOMPARE(strokes[0]->low, 0x30);
        QCOMPARE(strokes[0]->high, 0x30);
        QCOMPARE(strokes[2]->high, 0x30);
        QCOMPARE(strokes[3]->low, 0x30);
        QCOMPARE(strokes[3]->high, 0xD0);
        QCOMPARE(strokes[4]->high, 0xD0);
        QCOMPARE(strokes[5]->high, 0x30);
        QVERIFY(strokes[399] && !strokes[400]);
        const QString mismatch = waitForStrokes(m_view, strokes, QStringLiteral("e2e-time-base-zoom"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

KIVREL_E2E_MAIN(TestE2eTimeBase)
#include "tst_e2e_time_base.moc"
