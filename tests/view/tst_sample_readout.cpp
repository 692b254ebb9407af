// The readout under the pointer: which ring position the pointer's column draws, at a few window
// sizes, and the text for it at a few line rates.

#include <QtTest>

#include "TestMain.h"
#include "acquisition/LineRecorder.h"
#include "view/SampleReadout.h"
#include "view/StatusMessage.h"

// Holds the pointer readout and the idle status line to exact values worked out by hand. The first
// three pairs of slots are tables: QtTest runs a slot once for each row that its _data partner
// adds, and QFETCH picks the values up by column name, so names and types must agree on both
// sides. The slots after them stand alone. Only recordingState has steps that build on one
// another, as it carries one recorder from before its first start to a refused one.
class TestSampleReadout : public QObject {
    Q_OBJECT

private slots:
    // Borders are tested in pairs one pixel apart, so a shift by one in either direction fails a
    // row: x 59 and 60, 701 and 702, y 9 and 10, 590 and 591.
    void indexUnderPointer_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("expected");  // -1: not over the plot
        // 800 wide: plot (780 * 90 / 100) = 702, ring 702 - 60 = 642; sample i stands at x = 60 + i;
        // the frame runs from y 10 to 600 - 10.
        QTest::newRow("800: sample 300") << 800 << 600 << 360 << 300 << 300;
        QTest::newRow("800: first column") << 800 << 600 << 60 << 300 << 0;
        QTest::newRow("800: left of the trace") << 800 << 600 << 59 << 300 << -1;
        QTest::newRow("800: last column") << 800 << 600 << 701 << 300 << 641;
        QTest::newRow("800: right of the ring") << 800 << 600 << 702 << 300 << -1;
        // Both edge rows of the frame, y 10 and y 590, count as inside, while the ring ends before
        // x = 60 + 642 = 702.
        QTest::newRow("800: on the frame's top") << 800 << 600 << 360 << 10 << 300;
        QTest::newRow("800: above the frame") << 800 << 600 << 360 << 9 << -1;
        QTest::newRow("800: on the frame's bottom") << 800 << 600 << 360 << 590 << 300;
        QTest::newRow("800: below the frame") << 800 << 600 << 360 << 591 << -1;
        // 1920 wide: plot 1900 * 90 / 100 = 1710, ring 1650.
        QTest::newRow("1920: last column") << 1920 << 1061 << 1709 << 500 << 1649;
        QTest::newRow("1920: right of the ring") << 1920 << 1061 << 1710 << 500 << -1;
        // 100 wide: plot 80 * 90 / 100 = 72, ring 12.
        QTest::newRow("100: last column") << 100 << 300 << 71 << 100 << 11;
        QTest::newRow("100: right of the ring") << 100 << 300 << 72 << 100 << -1;
        // 50 wide: plot 27, a ring of -33 draws nothing.
        QTest::newRow("50: no ring") << 50 << 300 << 60 << 100 << -1;
    }

    void indexUnderPointer()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, expected);
        // An empty result becomes -1, which no ring position can be, so one int column serves hits
        // and misses alike.
        const std::optional<int> index = SampleIndexAt(CRect{0, 0, width, height}, x, y);
        QCOMPARE(index.value_or(-1), expected);
    }

    // Times are cut, not rounded: 0.3125 must read 0.312 and 1.7177 must read 1.717, where
    // rounding would give 1.718.
    void readoutText_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("value");
        QTest::addColumn<qint32>("baudRate");
        QTest::addColumn<QString>("expected");
        // index / (rate / 10) seconds, cut to thousandths: 300 / 960 = 0.3125.
        QTest::newRow("9600: 0.3125 s") << 300 << 0xE0 << 9600 << QStringLiteral("Sample 300: 0xE0 (224), 0.312 s");
        QTest::newRow("9600: first sample") << 0 << 0x00 << 9600 << QStringLiteral("Sample 0: 0x00 (0), 0.000 s");
        // 1649 / 960 = 1.71770...
        QTest::newRow("9600: 1920-wide last") << 1649 << 0x0A << 9600 << QStringLiteral("Sample 1649: 0x0A (10), 1.717 s");
        // 300 / 11520 = 0.02604...
        QTest::newRow("115200") << 300 << 0xFF << 115200 << QStringLiteral("Sample 300: 0xFF (255), 0.026 s");
        // 300 / 7.5 = 40; 1 / 7.5 = 0.1333...
        QTest::newRow("75: 40 s") << 300 << 0x01 << 75 << QStringLiteral("Sample 300: 0x01 (1), 40.000 s");
        // At 75 baud the sample rate is not whole. Dividing 75 by 10 as integers gives 7, and 1 /
        // 7 would read 0.142 s instead of 0.133 s.
        QTest::newRow("75: 0.133 s") << 1 << 0x01 << 75 << QStringLiteral("Sample 1: 0x01 (1), 0.133 s");
        // 99999 / 30 = 3333.3
        QTest::newRow("300: the store's last") << 99999 << 0x7F << 300 << QStringLiteral("Sample 99999: 0x7F (127), 3333.300 s");
    }

    void readoutText()
    {
        QFETCH(int, index);
        QFETCH(int, value);
        QFETCH(qint32, baudRate);
        QFETCH(QString, expected);
        QCOMPARE(SampleReadoutText(index, static_cast<unsigned char>(value), CLineTiming(baudRate)), expected);
    }

    // The parts stand in the order line, picture, recording. An empty part leaves no separator
    // behind, which the rows with a single part show.
    void idleMessage_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("recording");
        QTest::addColumn<QString>("expected");
        const QString gone = QStringLiteral("COM1 (/dev/ttyUSB0): not found");
        const QString rec = QStringLiteral("Recording line.wav: 12.3 kB");
        QTest::newRow("Ready") << QString() << QString() << QString() << QString();
        QTest::newRow("frozen") << QString() << QStringLiteral("Frozen") << QString() << QStringLiteral("Frozen");
        QTest::newRow("recording") << QString() << QString() << rec << rec;
        QTest::newRow("all three") << gone << QStringLiteral("Stopped") << rec << gone + QStringLiteral(" | Stopped | ") + rec;
    }

    void idleMessage()
    {
        QFETCH(QString, line);
        QFETCH(QString, picture);
        QFETCH(QString, recording);
        QFETCH(QString, expected);
        QCOMPARE(IdleMessage(line, picture, recording), expected);
    }

    // The file and what its header counts while recording, the new rate once it changed;
    // afterwards why it stopped, if it did. One text asked at every step, as the view asks it at
    // every tick: each change shows.
    void recordingState()
    {
        // Declared before the recorder, so it is destroyed after it: the directory is removed only
        // once the recorder is gone.
        const QTemporaryDir dir;
        const unsigned char bytes[1500] = {};
        CLineRecorder recorder;
        CRecordingState state;
        QCOMPARE(state.Text(recorder), QString());
        QVERIFY(recorder.Start(dir.filePath(QStringLiteral("line.wav")), 960, 0));
        recorder.Record(bytes, 1500);
        // Record alone does not move the count. The text still says 0 bytes until a Tick has
        // followed.
        QCOMPARE(state.Text(recorder), QStringLiteral("Recording line.wav: 0 bytes"));
        recorder.Tick(0, true);
        // The new count need not be there when Tick returns, so this asks again, with events
        // processed in between, until it matches or the time runs out.
        QTRY_COMPARE(state.Text(recorder), QStringLiteral("Recording line.wav: 1.5 kB"));
        recorder.ContinueAt(11520, 0);
        // Nothing was recorded since the change, yet 1.5 kB stays: the count runs on from the
        // first file into the second.
        QCOMPARE(state.Text(recorder), QStringLiteral("Recording line-2.wav (the rate changed: 11520 samples a second): 1.5 kB"));
        recorder.Stop();
        // A stop that was asked for leaves no text, unlike the failure below, which leaves its
        // reason.
        QCOMPARE(state.Text(recorder), QString());
        // On Linux this is a character device, so Start must refuse it, and the reason must reach
        // the text although no recording ever ran.
        QVERIFY(!recorder.Start(QStringLiteral("/dev/full"), 960, 0));
        QCOMPARE(state.Text(recorder), QStringLiteral("Recording stopped: cannot write /dev/full: it is not a regular file"));
    }

    // The time follows the framing: 7E2 is 11 bits, so sample 300 is at 300 × 11 / 9600 = 0.34375 s.
    void readoutFollowsTheFraming()
    {
        // One start bit, 7 data bits, one parity bit and 2 stop bits make the 11. With ten bits a
        // sample the same index would read 0.312 s.
        platform::SerialFraming framing;
        framing.dataBits = 7;
        framing.parity = platform::Parity::Even;
        framing.stopBits = 2;
        QCOMPARE(SampleReadoutText(300, 0xE0, CLineTiming(9600, framing)), QStringLiteral("Sample 300: 0xE0 (224), 0.343 s"));
    }

    // A zoomed-out column: 6400 / 960 = 6.6666...
    void spanReadout()
    {
        // The end is exclusive: 6464 is passed and 6463 is shown. The time is that of the first
        // sample, as 6463 / 960 would be 6.732 s.
        QCOMPARE(SpanReadoutText(6400, 6464, 0x10, 0xF0, CLineTiming(9600)), QStringLiteral("Samples 6400-6463: 0x10-0xF0, 6.666 s"));
    }
};

KIVREL_TEST_GUILESS_MAIN(TestSampleReadout)
#include "tst_sample_readout.moc"
