// The info line's texts for a few lines, rates, zooms and triggers, and the measured bytes a
// second it shows.

#include <QtTest>

#include "TestMain.h"
#include "acquisition/FramingText.h"
#include "view/ByteRateMeter.h"
#include "view/InfoLine.h"

// Checks the text InfoLineText builds and the rate CByteRateMeter reports. Qt Test calls text()
// once for each row of text_data(), which holds plain types; text() turns them back into framing,
// rate, zoom and trigger before it compares the whole string. The meter tests pass in each time as
// a number of milliseconds, so they wait for no real clock and their sums can be worked out by
// hand.
class TestInfoLine : public QObject {
    Q_OBJECT

private slots:
    void text_data()
    {
        // Each row has to stream its values in the order of these columns, and text() has to fetch
        // them under the same names and types. The enums travel as int and are cast back there.
        QTest::addColumn<QString>("line");
        QTest::addColumn<qint32>("baudRate");
        QTest::addColumn<QString>("framing");
        QTest::addColumn<int>("flow");
        QTest::addColumn<double>("bytesPerSecond");  // negative: none measured
        QTest::addColumn<int>("zoomLevel");
        QTest::addColumn<int>("triggerMode");
        QTest::addColumn<int>("triggerEdge");
        QTest::addColumn<int>("triggerLevel");
        QTest::addColumn<QString>("expected");
        const int none = int(platform::FlowControl::None);
        const int off = int(TriggerMode::Off);
        const int rising = int(TriggerEdge::Rising);
        QTest::newRow("Actual Size, no trigger") << "/dev/ttyUSB0" << 9600 << "8N1" << none << 960.0 << 0 << off << rising << 0x80
                                                 << "/dev/ttyUSB0 9600 8N1 · 960 B/s";
        // A rate of -1 becomes no rate at all and drops its part of the text, whereas the next
        // row's 0 is a measured rate and is shown.
        QTest::newRow("nothing measured yet") << "/dev/ttyUSB0" << 115200 << "8N1" << none << -1.0 << 0 << off << rising << 0x80
                                              << "/dev/ttyUSB0 115200 8N1";
        QTest::newRow("nothing came") << "/dev/ttyUSB0" << 115200 << "8N1" << none << 0.0 << 0 << off << rising << 0x80
                                      << "/dev/ttyUSB0 115200 8N1 · 0 B/s";
        // Zoom 6 is 2^6 = 64 samples a column, 11519.6 rounds to 11520, and the level is printed
        // in hexadecimal.
        QTest::newRow("zoomed out, triggered") << "/dev/ttyUSB0" << 115200 << "8N1" << int(platform::FlowControl::RtsCts) << 11519.6 << 6
                                               << int(TriggerMode::Normal) << rising << 0x80
                                               << "/dev/ttyUSB0 115200 8N1 RTS/CTS · 11520 B/s · 64 samples/column · Trig ↑ 80";
        // A negative zoom turns the ratio round: -2 is 2^2 = 4 columns a sample. The level 0x0A
        // keeps its leading zero.
        QTest::newRow("zoomed in, falling") << "/dev/ttyACM0" << 9600 << "7E2" << int(platform::FlowControl::XonXoff) << 872.4 << -2
                                            << int(TriggerMode::Auto) << int(TriggerEdge::Falling) << 0x0A
                                            << "/dev/ttyACM0 9600 7E2 XON/XOFF · 872 B/s · 4 columns/sample · Trig ↓ 0A";
        QTest::newRow("two per column, either") << "/dev/ttyS0" << 300 << "8N1" << none << 30.0 << 1 << int(TriggerMode::Single)
                                                << int(TriggerEdge::Either) << 0xFF << "/dev/ttyS0 300 8N1 · 30 B/s · 2 samples/column · Trig ↕ FF";
        // A network line shows neither baud rate nor framing, though both are passed. 1234.5
        // rounds up to 1235.
        QTest::newRow("tcp") << "tcp://bench:4000" << 115200 << "8N1" << none << 1234.5 << 0 << off << rising << 0x80
                             << "tcp://bench:4000 · 1235 B/s";
        // The scheme is recognised in capitals too, and a level of 0 still gives two digits.
        QTest::newRow("rfc2217") << "RFC2217://pi:2000" << 9600 << "7E1" << none << -1.0 << 0 << int(TriggerMode::Normal) << rising << 0
                                 << "RFC2217://pi:2000 · Trig ↑ 00";
    }

    void text()
    {
        QFETCH(QString, line);
        QFETCH(qint32, baudRate);
        QFETCH(QString, framing);
        QFETCH(int, flow);
        QFETCH(double, bytesPerSecond);
        QFETCH(int, zoomLevel);
        QFETCH(int, triggerMode);
        QFETCH(int, triggerEdge);
        QFETCH(int, triggerLevel);
        QFETCH(QString, expected);
        // value() needs a result, so a row's framing has to be text that ParseFraming accepts.
        // Flow control comes from its own column.
        platform::SerialFraming serialFraming = ParseFraming(framing).value();
        serialFraming.flow = platform::FlowControl(flow);
        TriggerSettings trigger;
        trigger.mode = TriggerMode(triggerMode);
        trigger.edge = TriggerEdge(triggerEdge);
        trigger.level = triggerLevel;
        const std::optional<double> rate = bytesPerSecond < 0 ? std::nullopt : std::optional<double>(bytesPerSecond);
        QCOMPARE(InfoLineText(line, baudRate, serialFraming, rate, Zoom{zoomLevel}, trigger), expected);
    }

    // 48 bytes every 50 ms is 960 a second once a second of reads is in; it falls off as reads stop.
    void byteRate()
    {
        CByteRateMeter meter;
        QVERIFY(!meter.BytesPerSecond(0));
        for (qint64 ms = 0; ms <= 500; ms += 50)
            meter.Add(48, ms);
        // The reads at 0, 50 ... 500 are 11 × 48 = 528 bytes, not scaled up to a full second. The
        // -1 keeps a missing rate from passing for 0.
        QCOMPARE(meter.BytesPerSecond(500).value_or(-1), 11 * 48.0);  // what came so far
        for (qint64 ms = 550; ms <= 1000; ms += 50)
            meter.Add(48, ms);
        // A read exactly 1000 ms old is out, which leaves 50 ... 1000: 20 × 48 = 960.
        QCOMPARE(meter.BytesPerSecond(1000).value_or(-1), 960.0);  // the read at 0 no longer counts
        for (qint64 ms = 1050; ms <= 2000; ms += 50)
            meter.Add(48, ms);
        QCOMPARE(meter.BytesPerSecond(2000).value_or(-1), 960.0);
        QCOMPARE(meter.BytesPerSecond(2500).value_or(-1), 480.0);  // 1550..2000
        // The last read, at 2000, is now a full second old. The rate is 0 and not absent, since
        // reads did come before.
        QCOMPARE(meter.BytesPerSecond(3000).value_or(-1), 0.0);
        meter.Add(0, 60000);
        QCOMPARE(meter.BytesPerSecond(60000).value_or(-1), 0.0);
        // After a reset the rate is absent again, as on a new meter, rather than 0.
        meter.Reset();
        QVERIFY(!meter.BytesPerSecond(60000));
    }

    // Many reads in one millisecond add up, and leave the second together.
    void byteRateOfBursts()
    {
        CByteRateMeter meter;
        for (int i = 0; i < 1000; ++i)
            meter.Add(1024, 5);
        QCOMPARE(meter.BytesPerSecond(5).value_or(-1), 1024000.0);
        meter.Add(10, 1005);
        // The burst at 5 is exactly 1000 ms old and goes as a whole, leaving the 10 new bytes.
        QCOMPARE(meter.BytesPerSecond(1005).value_or(-1), 10.0);
    }
};

// The .moc file is included after the class because Q_OBJECT stands in a .cpp file: moc's output
// needs the full class definition before it.
KIVREL_TEST_GUILESS_MAIN(TestInfoLine)
#include "tst_info_line.moc"
