// The real program with a pseudo-terminal as COM1: what arrives on the line is what the screen shows.

#include <QtTest>

#include <memory>

#include "E2eHarness.h"
#include "PseudoTerminal.h"

using namespace e2e;

class TestE2eLive : public ProgramTest {
    Q_OBJECT

    void startOn(const QString& device) { startShowing({QStringLiteral("--port=%1").arg(device)}); }

private slots:

    // Level runs put every sample where the layout says: each column at its height, the climbs
    // between runs joined, and the gap after the newest sample.
    void bytesBecomeTracePoints_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("levels across the scale") << levels({{40, 0x20}, {40, 0x90}, {40, 0xFF}, {40, 0x01}, {40, 0xC8}});
        QTest::newRow("a single high sample") << levels({{30, 0x00}, {1, 0xF0}, {30, 0x40}});
    }

    void bytesBecomeTracePoints()
    {
        QFETCH(QByteArray, bytes);
        startOn(QString::fromStdString(m_pty->slavePath()));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_pty->write(bytes.constData(), size_t(bytes.size())));
        const QString mismatch = waitForTrace(m_view, ringAfter(emptyRing(), bytes), QStringLiteral("e2e-live-bytes"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // More bytes than the ring holds: the ring length the window's width gives is where writing
    // wraps to the left edge, and the gap moves with it.
    void ringWrapsAtItsLength()
    {
        startOn(QString::fromStdString(m_pty->slavePath()));
        if (QTest::currentTestFailed())
            return;
        const int ring = ringLengthFor(m_view.size());
        const QByteArray first = levels({{ring, 0x30}});
        const QByteArray wrapped = levels({{100, 0xD0}});
        QVERIFY(m_pty->write(first.constData(), size_t(first.size())));
        QVERIFY(m_pty->write(wrapped.constData(), size_t(wrapped.size())));
        const Trace trace = ringAfter(emptyRing(), first + wrapped);
        QCOMPARE(trace.writeIndex, 100);
        const QString mismatch = waitForTrace(m_view, trace, QStringLiteral("e2e-live-wrap"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }

    // The demo feed, at a serial line's pace, draws both levels of its square wave.
    void demoFeedIsDrawn()
    {
        QProcess demo;
        demo.setChildProcessModifier(DieWithParent);
        // Long enough to outlast a slow start on a busy machine; it is ended when the test ends.
        demo.start(QStringLiteral(KIVREL_DEMO_PROGRAM), {QStringLiteral("--wave=square"), QStringLiteral("--seconds=120")});
        QVERIFY(demo.waitForStarted());
        const auto stopDemo = qScopeGuard([&] { endProcess(demo); });
        QVERIFY(waitFor([&] { return demo.canReadLine(); }));
        const QString device = QString::fromLocal8Bit(demo.readLine()).trimmed();
        QVERIFY2(device.startsWith(QLatin1String("/dev/")), qPrintable(device));
        startOn(device);
        if (QTest::currentTestFailed())
            return;

        // 0x10 and 0xF0 are the square's levels; a level run of the trace shows at each height.
        const auto levelShown = [&](unsigned char value) {
            const QImage shot = grab(m_view);
            const int y = sampleY(m_view.size(), value);
            int run = 0;
            for (int x = 60; x < shot.width() && run < 20; ++x)
                run = (shot.pixel(x, y) & 0xFFFFFF) == kTrace ? run + 1 : 0;
            return run >= 20;
        };
        QTRY_VERIFY_WITH_TIMEOUT(levelShown(0x10) && levelShown(0xF0), kWaitMs);
    }
};

KIVREL_E2E_MAIN(TestE2eLive)
#include "tst_e2e_live.moc"
