// Stopping, reading and keeping what the line sent, in the real program with a pseudo-terminal as
// COM1: the frozen picture, the readout under the pointer, and a recording read back while the
// program runs and after it was killed.

#include <QtTest>

#include <QElapsedTimer>
#include <QtEndian>

#include "E2eHarness.h"
#include "FileContents.h"
#include "PseudoTerminal.h"
#include "StatusBar.h"

using namespace e2e;

namespace {


// The samples a WAV recording's header counts, or -1 while the file is not a whole recording of
// the line's format: RIFF length 36 + data (+1 pad when odd), 8-bit mono PCM at 960 frames a second.
qint64 recordedSamples(const QByteArray& file)
{
    if (file.size() < 44 || !file.startsWith("RIFF") || file.mid(8, 8) != "WAVEfmt ")
        return -1;
    const quint32 riff = qFromLittleEndian<quint32>(file.constData() + 4);
    const quint32 data = qFromLittleEndian<quint32>(file.constData() + 40);
    const QByteArray format = QByteArray::fromHex("10000000" "0100" "0100" "c0030000" "c0030000" "0100" "0800" "64617461");
    if (file.mid(16, 24) != format || riff != 36 + data + (data & 1) || file.size() < 44 + qint64(data))
        return -1;
    return data;
}

// Bytes a counter makes: every value, in an order no level run has.
QByteArray counting(int from, int count)
{
    QByteArray bytes(count, '\0');
    for (int i = 0; i < count; ++i)
        bytes[i] = char((from + i) * 7);
    return bytes;
}

}  // namespace

class TestE2eKeep : public ProgramTest {
    Q_OBJECT

    QString recording() const { return m_kivrel->folder() + QStringLiteral("/line.wav"); }

    void startRecording()
    {
        startShowing({QStringLiteral("--port=%1").arg(QString::fromStdString(m_pty->slavePath())), QStringLiteral("--record=%1").arg(recording())});
        activate(m_window);
        // Off the plot, so the message pane says what the program has to say.
        pointAt(5, 5);
    }

    void pointAt(int x, int y)
    {
        tool(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(m_view.left() + x), QString::number(m_view.top() + y)});
    }

    // Whether the readout beside the pointer at view point (x, y) says text: it is drawn below
    // right of the pointer, or left of it near the window's edge.
    bool readoutShows(int x, int y, const QString& text) const
    {
        return areaShows(QRect(m_view.left() + x - 500, m_view.top() + y - 60, 1000, 120) & m_view, text);
    }

    // Waits until the recording's header counts the bytes: they were read from the line.
    bool recorded(qint64 count) const
    {
        return waitFor([&] { return recordedSamples(readFile(recording())) == count; });
    }

private slots:
    // Space holds the picture while the line is read on; Space again shows all that came. The
    // readout reads the picture shown: the held one, then the live one.
    void freezeHoldsThePicture()
    {
        startRecording();
        if (QTest::currentTestFailed())
            return;
        const QByteArray before = levels({{60, 0x30}});
        const QByteArray during = levels({{60, 0xD0}});
        QVERIFY(m_pty->write(before.constData(), size_t(before.size())));
        QString mismatch = waitForTrace(m_view, ringAfter(emptyRing(), before), QStringLiteral("e2e-keep-before"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        keys({QStringLiteral("space")});
        QVERIFY2(waitFor([&] { return statusShows(m_window, QStringLiteral("Frozen")); }), "the status bar does not say the picture is frozen");
        QVERIFY(m_pty->write(during.constData(), size_t(during.size())));
        QVERIFY2(recorded(120), "the bytes sent while frozen were not read");
        mismatch = traceMismatch(grab(m_view), ringAfter(emptyRing(), before));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        // Ring position 90: nothing yet in the held picture; 90 / 960 s = 0.09375 s.
        const int y = m_view.height() / 2;
        pointAt(60 + 90, y);
        QVERIFY2(waitFor([&] { return readoutShows(60 + 90, y, QStringLiteral("Sample 90: 0x00 (0), 0.093 s")); }), "no readout of the held picture");

        keys({QStringLiteral("space")});
        mismatch = waitForTrace(m_view, ringAfter(emptyRing(), before + during), QStringLiteral("e2e-keep-after"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        pointAt(60 + 91, y);
        pointAt(60 + 90, y);
        QVERIFY2(waitFor([&] { return readoutShows(60 + 90, y, QStringLiteral("Sample 90: 0xD0 (208), 0.093 s")); }), "no readout of the live picture");
    }

    // Over the plot the readout beside the pointer reads the sample under it, and the message pane
    // keeps the line's state; off the plot the readout goes.
    void readoutUnderThePointer()
    {
        startRecording();
        if (QTest::currentTestFailed())
            return;
        const QByteArray bytes = levels({{300, 0x10}, {1, 0xE0}, {50, 0x20}});
        QVERIFY(m_pty->write(bytes.constData(), size_t(bytes.size())));
        const QString mismatch = waitForTrace(m_view, ringAfter(emptyRing(), bytes), QStringLiteral("e2e-keep-readout"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        QVERIFY2(waitFor([&] { return statusShows(m_window, QStringLiteral("Recording line.wav")); }), "the status bar does not show the recording");

        // Sample 300 stands in column 60 + 300; 300 / 960 s = 0.3125 s.
        pointAt(360, m_view.height() / 2);
        const int y = m_view.height() / 2;
        QVERIFY2(waitFor([&] { return readoutShows(360, y, QStringLiteral("Sample 300: 0xE0 (224), 0.312 s")); }), "no readout under the pointer");
        QVERIFY(statusShows(m_window, QStringLiteral("Recording line.wav")));
        // Left of the trace, still in the view: no readout.
        pointAt(30, y);
        QVERIFY2(waitFor([&] { return !readoutShows(360, y, QStringLiteral("Sample 300")); }), "the readout stayed after the pointer left the plot");
        QVERIFY(statusShows(m_window, QStringLiteral("Recording line.wav")));
    }

    // Far more than the store holds, every byte in order; the file is whole while the program
    // runs, and what a kill leaves counts all but at most the last moments.
    void recordingOutlivesTheStoreAndAKill()
    {
        startRecording();
        if (QTest::currentTestFailed())
            return;
        const QByteArray bulk = counting(0, 120000);
        QVERIFY(m_pty->write(bulk.constData(), size_t(bulk.size())));
        QVERIFY2(recorded(bulk.size()), qPrintable(QStringLiteral("the header counts %1").arg(recordedSamples(readFile(recording())))));
        QCOMPARE(readFile(recording()).mid(44, bulk.size()), bulk);

        // A steady trickle, then a kill: no stop, no refresh at the end.
        QByteArray sent = bulk;
        QList<QPair<qint64, int>> sentAt;  // (ms since the trickle began, bytes sent by then)
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 4000) {
            const QByteArray more = counting(int(sent.size()), 200);
            QVERIFY(m_pty->write(more.constData(), size_t(more.size())));
            sent += more;
            sentAt.append({clock.elapsed(), int(sent.size())});
            QTest::qWait(50);
        }
        const qint64 killedAt = clock.elapsed();
        m_kivrel->process().kill();
        QVERIFY(m_kivrel->process().waitForFinished(kWaitMs));

        const QByteArray file = readFile(recording());
        const qint64 samples = recordedSamples(file);
        QVERIFY2(samples >= bulk.size(), qPrintable(QStringLiteral("not a whole recording: %1 samples").arg(samples)));
        QVERIFY(samples <= sent.size());
        QCOMPARE(file.mid(44, int(samples)), sent.left(int(samples)));
        // Refreshed at least once a second; two allowed here for a machine busy with other tests.
        int sentTwoSecondsBefore = bulk.size();
        for (const auto& [at, total] : sentAt)
            if (at <= killedAt - 2000)
                sentTwoSecondsBefore = total;
        QVERIFY2(samples >= sentTwoSecondsBefore,
                 qPrintable(QStringLiteral("%1 samples counted, %2 sent two seconds before the kill").arg(samples).arg(sentTwoSecondsBefore)));
    }
};

KIVREL_E2E_MAIN(TestE2eKeep)
#include "tst_e2e_keep.moc"
