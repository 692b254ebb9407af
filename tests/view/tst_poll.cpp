#include <QtTest>

#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "Deadline.h"
#include "PseudoTerminalLine.h"
#include "TestMain.h"
#include "ViewTestSupport.h"
#include "acquisition/PortNames.h"
#include "acquisition/PortPoll.h"

namespace {


const QString VIEW_TEXT = QStringLiteral("SCAN RS232 COM1 and draw it");

QByteArray Pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + 3) % 256);
    return bytes;
}

QByteArray Stored(int from, int count) { return QByteArray(reinterpret_cast<const char*>(g_samples) + from, count); }

// Runs the event loop a pass at a time until done() holds, so that the state right after the
// event that made it hold can be looked at: no 50 ms tick slips in between.
bool ProcessUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(kDeadlineMs);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents();
        if (!done())
            QThread::msleep(1);
    }
    return done();
}

}  // namespace

class TestPoll : public QObject {
    Q_OBJECT

    std::unique_ptr<PseudoTerminal> m_pty;
    std::unique_ptr<CKivrelView> m_view;
    PaintCounter m_counter;

    // Waits until the slave side holds what was written, without running the event loop: the
    // port's own notifier must not take the bytes before the tick does.
    bool Send(const QByteArray& bytes) { return SendAndSettle(*m_pty, bytes, kDeadlineMs); }

    // Shows the view wide enough that 1500 samples fit the ring, lets the pending paints pass
    // (until none came for a while: a busy machine delivers them late) and counts from zero.
    void ShowView() { QVERIFY(ShowCountingPaints(m_view->GetSafeWidget(), m_counter, kDeadlineMs)); }

    // No paint is requested: nothing arrives in twice the time a requested one takes.
    void VerifyNoPaint()
    {
        QTest::qWait(100);
        QCOMPARE(m_counter.paints, 0);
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
    }

    void cleanup()
    {
        m_view.reset();
        m_pty.reset();
        SetPortDevice("COM1", {});
        SetPortBaudRate("COM1", 0);
    }

    void tick_data()
    {
        QTest::addColumn<bool>("portPresent");
        QTest::addColumn<int>("timerId");
        QTest::addColumn<QByteArray>("waiting");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("painted");
        QTest::newRow("poll timer, bytes waiting") << true << 1 << QByteArray("\x05\x00\xff", 3) << 3 << true;
        QTest::newRow("poll timer, nothing waiting") << true << 1 << QByteArray() << 0 << false;
        QTest::newRow("other timer") << true << 2 << QByteArray("\x05\x00\xff", 3) << 0 << false;
        QTest::newRow("COM1 missing") << false << 1 << QByteArray() << 0 << false;
    }

    // One tick of the poll timer reads what waits, appends it and asks for a paint when anything
    // arrived; any other timer does neither.
    void tick()
    {
        QFETCH(bool, portPresent);
        QFETCH(int, timerId);
        QFETCH(QByteArray, waiting);
        QFETCH(int, stored);
        QFETCH(bool, painted);

        if (!portPresent)
            SetPortDevice("COM1", "/nonexistent/ttyKIVREL");
        FillSamples(0x42);
        m_view->OnInitialUpdate();
        QVERIFY(g_bTimerStarted);
        QVERIFY(m_view->HasTimer(POLL_TIMER_ID));
        m_view->KillTimer(POLL_TIMER_ID);  // ticks come from the test from here on
        ShowView();
        QVERIFY(Send(waiting));

        m_view->OnTimer(UINT_PTR(timerId));
        QCOMPARE(g_writeIndex, stored);
        QCOMPARE(Stored(0, stored), waiting.left(stored));
        QCOMPARE(int(g_samples[stored]), 0x42);
        if (painted)
            QTRY_VERIFY_WITH_TIMEOUT(m_counter.paints > 0, kDeadlineMs);
        else
            VerifyNoPaint();
    }

    // A later initial update (File New, File Open) sets the text again and nothing else: the
    // port is not reopened (bytes waiting survive) and no second timer starts.
    void laterInitialUpdates()
    {
        m_view->OnInitialUpdate();
        QCOMPARE(m_view->GetWindowText(), VIEW_TEXT);
        QCOMPARE(m_view->TimerCount(), 1);
        m_view->KillTimer(POLL_TIMER_ID);

        QVERIFY(Send("abc"));
        m_view->SetWindowText("changed");
        m_view->OnInitialUpdate();
        QCOMPARE(m_view->GetWindowText(), VIEW_TEXT);
        QCOMPARE(m_view->TimerCount(), 0);
        QVERIFY(g_bTimerStarted);

        m_view->OnTimer(POLL_TIMER_ID);
        QCOMPARE(Stored(0, 3), QByteArray("abc"));
    }

    // The port and the timer are set up once per process, not once per view.
    void setUpOncePerProcess()
    {
        g_bTimerStarted = TRUE;
        m_view->OnInitialUpdate();
        QCOMPARE(m_view->GetWindowText(), VIEW_TEXT);
        QCOMPARE(m_view->TimerCount(), 0);

        QVERIFY(Send("abc"));
        m_view->OnTimer(POLL_TIMER_ID);
        QCOMPARE(g_writeIndex, 0);
    }

    // The 50 ms timer polls by itself.
    void timerPollsUnattended()
    {
        m_view->OnInitialUpdate();
        QVERIFY(m_pty->write("live"));
        QTRY_COMPARE_WITH_TIMEOUT(g_writeIndex, 4, kDeadlineMs);
        QCOMPARE(Stored(0, 4), QByteArray("live"));
    }

    // A device that shows up after the start is taken up by itself: the open is tried again
    // every half second while it fails.
    void deviceAppearsAfterStart()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath("ttyLATER");
        SetPortDevice("COM1", link);
        m_view->OnInitialUpdate();
        QCOMPARE(m_view->m_comPort.GetLineStatus(0).fault, LineFault::NotFound);
        QTest::qWait(600);  // a retry or more passes while nothing is there
        QCOMPARE(m_view->m_comPort.GetLineStatus(0).fault, LineFault::NotFound);

        QVERIFY(QFile::link(SlavePath(*m_pty), link));
        QTRY_COMPARE_WITH_TIMEOUT(m_view->m_comPort.GetLineStatus(0).fault, LineFault::None, kDeadlineMs);
        QVERIFY(m_pty->write("late"));
        QTRY_COMPARE_WITH_TIMEOUT(g_writeIndex, 4, kDeadlineMs);
        QCOMPARE(Stored(0, 4), QByteArray("late"));
    }

    // Boards on native USB send as fast as they can, whatever the line rate: a tick reads on in
    // steps of 1024 bytes until nothing waits, and leaves nothing in the terminal.
    void tickTakesTheBacklog_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("sent");
        QTest::newRow("9600 baud, 1500 bytes") << 9600 << 1500;
        QTest::newRow("9600 baud, 4000 bytes") << 9600 << 4000;
        QTest::newRow("115200 baud, 4000 bytes") << 115200 << 4000;
        QTest::newRow("921600 baud, 4000 bytes") << 921600 << 4000;
        // The terminal's queue takes 4095 bytes; the rest waits in its driver, unseen by a count
        // of what waits, until the queue has room.
        QTest::newRow("9600 baud, 8000 bytes, beyond the queue") << 9600 << 8000;
    }

    void tickTakesTheBacklog()
    {
        QFETCH(int, rate);
        QFETCH(int, sent);
        SetPortBaudRate("COM1", rate);
        m_view->OnInitialUpdate();
        m_view->KillTimer(POLL_TIMER_ID);
        ShowView();
        QVERIFY(g_ringLength >= 1500);
        const QByteArray bytes = Pattern(sent);
        if (sent <= 4000)
            QVERIFY(Send(bytes));
        else
            QVERIFY(m_pty->write(bytes.constData(), std::size_t(bytes.size())));

        m_view->OnTimer(POLL_TIMER_ID);
        QCOMPARE(m_pty->pendingOnSlave(), 0);
        QCOMPARE(g_writeIndex, sent % g_ringLength);
        const int last = sent - 1;
        QCOMPARE(int(g_samples[last % g_ringLength]), int(static_cast<unsigned char>(bytes[last])));
    }

    // Bytes that keep coming in short steps are read on in the same tick until none waits (a
    // short step does not mean the line is quiet), up to the tick's bound of 256 steps; each
    // step reaches the store and then the sink, in order. The sink sends the next step, so it
    // is sure to wait when the read after it looks.
    void tickReadsWhileBytesKeepComing_data()
    {
        QTest::addColumn<int>("moreSteps");  // steps sent after the first one
        QTest::addColumn<int>("read");
        QTest::addColumn<int>("left");
        QTest::newRow("ten short steps") << 9 << 1000 << 0;
        QTest::newRow("past the bound") << 1000 << 25600 << 100;
    }

    void tickReadsWhileBytesKeepComing()
    {
        QFETCH(int, moreSteps);
        QFETCH(int, read);
        QFETCH(int, left);
        g_ringLength = SAMPLE_CAPACITY;
        CComPort port;
        QVERIFY(port.OpenPort(0));
        const QByteArray bytes = Pattern(100 * (moreSteps + 1));
        QVERIFY(Send(bytes.left(100)));
        QByteArray seen;
        int steps = 0;
        const int n = PollPort(port, 0, [&](const unsigned char* data, int count) {
            QCOMPARE(count, 100);
            QCOMPARE(Stored(g_writeIndex - count, count), QByteArray(reinterpret_cast<const char*>(data), count));
            seen.append(reinterpret_cast<const char*>(data), count);
            if (++steps <= moreSteps)
                QVERIFY(Send(bytes.mid(100 * steps, 100)));
        });
        QCOMPARE(n, read);
        QCOMPARE(seen, bytes.left(read));
        QCOMPARE(Stored(0, read), bytes.left(read));
        QCOMPARE(m_pty->pendingOnSlave(), left);
    }

    // The pace the view keeps after its first tick: a quiet open line costs no ticks (the timer
    // stops and the view sleeps until the device has bytes), a port that is not open is tried
    // again every half second.
    void paceWithoutBytes_data()
    {
        QTest::addColumn<bool>("portPresent");
        QTest::addColumn<bool>("timerRuns");
        QTest::addColumn<int>("interval");
        QTest::newRow("open, quiet") << true << false << 0;
        QTest::newRow("not open") << false << true << 500;
    }

    void paceWithoutBytes()
    {
        QFETCH(bool, portPresent);
        QFETCH(bool, timerRuns);
        QFETCH(int, interval);
        if (!portPresent)
            SetPortDevice("COM1", "/nonexistent/ttyKIVREL");
        m_view->OnInitialUpdate();
        QTRY_COMPARE_WITH_TIMEOUT(int(m_view->m_nPollInterval), interval, kDeadlineMs);
        QTest::qWait(200);
        QCOMPARE(int(m_view->m_nPollInterval), interval);
        QCOMPARE(m_view->HasTimer(POLL_TIMER_ID), timerRuns);
        QCOMPARE(g_writeIndex, 0);
    }

    // The first byte after a quiet spell is read at once, with no timer running; the 50 ms pace
    // resumes while bytes come, and a tick that finds none puts the view to sleep again.
    void wakesWhenBytesCome()
    {
        m_view->OnInitialUpdate();
        QTRY_VERIFY_WITH_TIMEOUT(!m_view->HasTimer(POLL_TIMER_ID), kDeadlineMs);

        QVERIFY(m_pty->write("\x01"));
        QVERIFY(ProcessUntil([] { return g_writeIndex == 1; }));
        QVERIFY(m_view->HasTimer(POLL_TIMER_ID));
        QCOMPARE(int(m_view->m_nPollInterval), 50);

        // More bytes while awake wait for the next tick, and are read there.
        QVERIFY(Send("\x02\x03"));
        m_view->OnTimer(POLL_TIMER_ID);
        QCOMPARE(Stored(0, 3), QByteArray("\x01\x02\x03"));
        QCOMPARE(int(m_view->m_nPollInterval), 50);

        m_view->OnTimer(POLL_TIMER_ID);
        QVERIFY(!m_view->HasTimer(POLL_TIMER_ID));
        QCOMPARE(int(m_view->m_nPollInterval), 0);
        QVERIFY(m_pty->write("\x04"));
        QTRY_COMPARE_WITH_TIMEOUT(g_writeIndex, 4, kDeadlineMs);
    }
};

KIVREL_TEST_MAIN(TestPoll)
#include "tst_poll.moc"
