// A fast line is read between ticks, so that a short device queue never holds its sender back;
// what is read there is painted with the next tick, whose pace stays the poll's.

#include <QtTest>

#include <memory>

#include "Deadline.h"
#include "PseudoTerminalLine.h"
#include "TestMain.h"
#include "ViewTestSupport.h"
#include "acquisition/PortNames.h"

namespace {


QByteArray Pattern(int size, int seed)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 13 + seed) % 251);
    return bytes;
}

}  // namespace

class TestLineDrain : public QObject {
    Q_OBJECT

    std::unique_ptr<PseudoTerminal> m_pty;
    std::unique_ptr<CKivrelView> m_view;
    PaintCounter m_counter;

    // Shows the view and lets the paints of showing it pass.
    void ShowView() { QVERIFY(ShowCountingPaints(m_view->GetSafeWidget(), m_counter, kDeadlineMs)); }

    // Writes bytes and ticks until the view took them all (a tick reads until nothing waits).
    bool Tick(const QByteArray& bytes)
    {
        const int before = g_writeIndex;
        if (!m_pty->write(bytes.constData(), std::size_t(bytes.size())))
            return false;
        QDeadlineTimer deadline(kDeadlineMs);
        while ((g_writeIndex - before + g_ringLength) % g_ringLength != bytes.size() % g_ringLength && !deadline.hasExpired()) {
            QThread::msleep(5);
            m_view->OnTimer(POLL_TIMER_ID);
        }
        return !deadline.hasExpired();
    }

private slots:
    void init()
    {
        ResetSampleStore();
        g_bTimerStarted = FALSE;
        m_pty = OpenPseudoTerminal(PtyRole::Com1);
        if (!m_pty)
            QSKIP(kNoPseudoTerminals);
        m_view = std::make_unique<CKivrelView>();
        QVERIFY(m_view->Create(nullptr));
        m_view->OnInitialUpdate();
        m_view->KillTimer(POLL_TIMER_ID);  // ticks come from the test from here on
        ShowView();
    }

    void cleanup()
    {
        m_view.reset();
        m_pty.reset();
        SetPortDevice("COM1", {});
    }

    // A tick that found 8 KiB or more starts reading between ticks; a read there stores without
    // asking for a paint, and the next tick paints it; a tick that found less stops it.
    void fastLineIsReadBetweenTicks()
    {
        QVERIFY(Tick(Pattern(9000, 1)));
        QVERIFY(m_view->HasTimer(DRAIN_TIMER_ID));
        QCOMPARE(m_view->m_nPollInterval, POLL_INTERVAL_MS);
        QTest::qWait(100);
        m_counter.paints = 0;

        const int from = g_writeIndex;
        const QByteArray between = Pattern(300, 7);
        QVERIFY(SendAndSettle(*m_pty, between));
        m_view->OnTimer(DRAIN_TIMER_ID);
        QCOMPARE(g_writeIndex, (from + 300) % g_ringLength);
        for (int i = 0; i < 300; ++i)
            QCOMPARE(int(g_samples[(from + i) % g_ringLength]), int(static_cast<unsigned char>(between[i])));
        QTest::qWait(100);
        QCOMPARE(m_counter.paints, 0);

        // Nothing more came: the tick still paints what was read between, and the line, at
        // 300 bytes a tick, is read at the tick's pace only.
        m_view->OnTimer(POLL_TIMER_ID);
        QTRY_VERIFY_WITH_TIMEOUT(m_counter.paints > 0, kDeadlineMs);
        QVERIFY(!m_view->HasTimer(DRAIN_TIMER_ID));
        QCOMPARE(m_view->m_nPollInterval, POLL_INTERVAL_MS);
    }

    // A slow line is never read between ticks.
    void slowLineIsReadAtTheTicksPace()
    {
        QVERIFY(Tick(Pattern(48, 3)));
        QVERIFY(!m_view->HasTimer(DRAIN_TIMER_ID));
    }
};

KIVREL_TEST_MAIN(TestLineDrain)
#include "tst_line_drain.moc"
