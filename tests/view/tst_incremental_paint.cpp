#include <QtTest>

#include <random>

#include "TestMain.h"
#include "ViewTestSupport.h"

namespace {

// A view that notes the part of the client area each of its paints composes.
class ClipRecordingView : public CKivrelView {
public:
    QList<QRect> composed;
    void OnDraw(CDC* pDC) override
    {
        CRect box;
        pDC->GetClipBox(&box);
        composed.append(QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)));
        CKivrelView::OnDraw(pDC);
    }
};

}  // namespace

class TestIncrementalPaint : public QObject {
    Q_OBJECT

    std::unique_ptr<CKivrelView> m_view;
    PaintCounter m_counter;

    QWidget* Window() const { return m_view->GetSafeWidget(); }

    // Samples arriving as a poll tick appends them.
    void Arrive(std::mt19937& random, int count)
    {
        QByteArray bytes(count, '\0');
        for (char& b : bytes)
            b = char(random() & 0xFF);
        const int from = g_writeIndex;
        AppendSamples(reinterpret_cast<const unsigned char*>(bytes.constData()), count);
        m_view->InvalidateTrace(from, count);
    }

private slots:
    void init()
    {
        ResetSampleStore();
        g_bTimerStarted = TRUE;  // no port and no poll timer: the test plays the ticks
        m_view = MakeView(800, 600);
        Window()->installEventFilter(&m_counter);
        Window()->show();
        QVERIFY(QTest::qWaitForWindowExposed(Window()));
        OnScreen(Window());
        // This run's resolution, as the environment's scale factor makes it.
        QCOMPARE(g_bmpBackBuffer.Image().devicePixelRatio(), Window()->devicePixelRatioF());
    }

    void cleanup() { m_view.reset(); }

    void matchesFullComposition_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed = 1; seed <= 6; ++seed)
            QTest::newRow(qPrintable(QStringLiteral("seed %1").arg(seed))) << seed;
    }

    // Random ticks, resizes, bar toggles, a file load and New: after every step the window shows
    // exactly what the full paint cycle draws for the store as it is.
    void matchesFullComposition()
    {
        QFETCH(unsigned, seed);
        std::mt19937 random(seed);
        for (int step = 0; step < 120; ++step) {
            QString what;
            const int action = int(random() % 20);
            const int ring = g_ringLength;
            if (action == 0) {
                const QSize size(300 + int(random() % 900), 100 + int(random() % 700));
                what = QStringLiteral("resize to %1 x %2").arg(size.width()).arg(size.height());
                Window()->resize(size);
            } else if (action == 1) {
                const int bars = random() % 2 ? 72 : -72;  // toolbar and status bar
                what = QStringLiteral("bars: height %1").arg(bars);
                Window()->resize(Window()->width(), std::max(60, Window()->height() + bars));
            } else if (action == 2) {
                what = QStringLiteral("file load");
                for (int i = 0; i < 3000; ++i)
                    g_samples[i] = static_cast<unsigned char>(random() & 0xFF);
                m_view->OnInitialUpdate();
            } else if (action == 3) {
                what = QStringLiteral("New");
                m_view->OnInitialUpdate();
            } else if (action == 4) {
                what = QStringLiteral("nothing arrived");
                const int before = m_counter.paints;
                m_view->OnTimer(POLL_TIMER_ID);
                OnScreen(Window());
                QCOMPARE(m_counter.paints, before);
            } else if (action == 5 && ring > 2) {
                const bool toEnd = random() % 2;
                int count = (toEnd ? ring - 1 : ring) - g_writeIndex;
                if (count <= 0)
                    count += ring;
                what = QStringLiteral("%1 bytes up to write position %2").arg(count).arg(toEnd ? ring - 1 : 0);
                Arrive(random, std::max(count, 1));
            } else {
                const int count = int(random() % 1101);
                what = QStringLiteral("%1 bytes from write position %2").arg(count).arg(g_writeIndex);
                Arrive(random, count);
            }
            const QImage screen = OnScreen(Window());
            const QImage expected = FullComposition(*m_view, Window()->size());
            QVERIFY2(screen == expected, qPrintable(QStringLiteral("step %1: %2").arg(step).arg(what)));
        }
    }

    // A tick that wraps the ring changes columns at both ends of the trace: each end is composed
    // on its own, not the whole width between them, and only the rows the trace can reach.
    void wrapComposesTwoNarrowBands()
    {
        m_view.reset();
        auto view = std::make_unique<ClipRecordingView>();
        QVERIFY(view->Create(nullptr));
        QWidget* window = view->GetSafeWidget();
        window->resize(800, 600);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        OnScreen(window);
        // 800 x 600: the plot is 780 * 90 / 100 = 702 wide, so the ring holds 702 - 60 = 642
        // samples; from write position 632, 20 bytes end at 10.
        QCOMPARE(g_ringLength, 642);
        const QByteArray lead(632 - g_writeIndex, char(0x40));
        AppendSamples(reinterpret_cast<const unsigned char*>(lead.constData()), int(lead.size()));
        view->InvalidateTrace(0, g_ringLength);
        OnScreen(window);
        const QByteArray wrap(20, char(0xC0));
        AppendSamples(reinterpret_cast<const unsigned char*>(wrap.constData()), int(wrap.size()));
        view->composed.clear();
        view->InvalidateTrace(632, 20);
        OnScreen(window);
        // Columns 60 + 632 - 1 - 3 .. 60 + 641 + 1 + 3 and 60 - 1 - 3 .. 60 + 10 + 1 + 3. Rows: a
        // row step of 580 * 80 / 100 / 16 = 29, the axis at 600 - 60 = 540, the value FF at
        // 540 - 255 * 29 / 16 = 78; widened by the pen's 3 pixels, 75 .. 543.
        std::sort(view->composed.begin(), view->composed.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        QCOMPARE(view->composed, (QList<QRect>{QRect(QPoint(56, 75), QPoint(74, 543)), QRect(QPoint(688, 75), QPoint(705, 543))}));
    }

    // Nothing new on the line: ticks paint nothing at all.
    void noPaintWithoutData()
    {
        const int before = m_counter.paints;
        for (int tick = 0; tick < 5; ++tick)
            m_view->OnTimer(POLL_TIMER_ID);
        OnScreen(Window());
        QCOMPARE(m_counter.paints, before);
    }
};

KIVREL_TEST_MAIN(TestIncrementalPaint)
#include "tst_incremental_paint.moc"
