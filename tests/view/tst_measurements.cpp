// The measurement box's figures on worked waves (a square of period 96 samples is 0.100 s and
// 10.000 Hz at 9600 baud 8N1's 960 samples a second), the cursors' differences, and the texts of
// times and frequencies.

#include <QtTest>
#include <cmath>
#include <vector>

#include "TestMain.h"
#include "acquisition/SampleHistory.h"
#include "view/Measurements.h"
#include "view/QuantityText.h"

namespace {

// Low for half the period, then high: rising edges at period / 2 + k × period.
QList<int> Square(int count, int period)
{
    // With a period of 96, samples 0..47 are 0 and 48..95 are 255, so whole periods average 127.5.
    // An even period keeps the halves equal.
    QList<int> samples;
    for (int i = 0; i < count; ++i)
        samples << (i % period < period / 2 ? 0x00 : 0xFF);
    return samples;
}

// 128 + 100 sin(2πi / period), rounded: 28..228, rising through the middle (128) at k × period.
QList<int> Sine(int count, int period)
{
    // A period divisible by 4 lands on both peaks, 28 and 228. With 8 the values are 128, 199,
    // 228, 199, 128, 57, 28, 57: a sum of 1024 and a mean of 128.
    QList<int> samples;
    for (int i = 0; i < count; ++i)
        samples << int(std::lround(128 + 100 * std::sin(2 * M_PI * i / period)));
    return samples;
}

void Load(SampleHistory& history, const QList<int>& samples)
{
    // Each int is narrowed to a byte, so samples have to lie in 0..255. An empty list gives a
    // count of 0.
    std::vector<unsigned char> bytes(samples.begin(), samples.end());
    history.Assign(bytes.data(), int(bytes.size()));
}

}  // namespace

// Feeds made-up waves into a SampleHistory, measures a span of it with Measure() and compares the
// lines shown to the user. Sample positions are counted from the first sample received and a span
// excludes its end, so positions stay valid after old samples are dropped. The cursor and quantity
// tests need no history: they pass numbers straight to the functions that make the text.
class TestMeasurements : public QObject {
    Q_OBJECT

private slots:
    void lines_data()
    {
        QTest::addColumn<QList<int>>("samples");
        QTest::addColumn<double>("samplesPerSecond");
        QTest::addColumn<QStringList>("expected");
        // The levels depend on the wave alone, so rows that differ only in rate share them. Period
        // and frequency are added by the rows that have them.
        const QStringList square{"Min 0", "Max 255", "Mean 127.50", "Pk-pk 255"};
        const QStringList sine{"Min 28", "Max 228", "Mean 128.00", "Pk-pk 200"};
        // Ten periods: edges at 48, 144, ... 912, 96 apart.
        QTest::newRow("square, 96 at 960/s") << Square(960, 96) << 960.0 << square + QStringList{"Period 0.100 s", "Freq 10.000 Hz"};
        // 96 / 11520 s = 8.333 ms.
        QTest::newRow("square, 96 at 11520/s") << Square(960, 96) << 11520.0 << square + QStringList{"Period 8.333 ms", "Freq 120.000 Hz"};
        // Starts on the middle level unarmed: edges at 96 ... 864.
        QTest::newRow("sine, 96 at 960/s") << Sine(960, 96) << 960.0 << sine + QStringList{"Period 0.100 s", "Freq 10.000 Hz"};
        // 24 / 11520 s = 2.0833 ms.
        QTest::newRow("sine, 24 at 11520/s") << Sine(480, 24) << 11520.0 << sine + QStringList{"Period 2.083 ms", "Freq 480.000 Hz"};
        // 8 / 11520 s = 694.44 µs.
        QTest::newRow("sine, 8 at 11520/s") << Sine(400, 8) << 11520.0 << sine + QStringList{"Period 694.4 µs", "Freq 1.440 kHz"};
        // The only rising edge is at 48, and a period needs the distance between two. The level
        // lines are still shown, without Period and Freq.
        QTest::newRow("one edge is no period") << Square(96, 96) << 960.0 << square;
        // 99..101 never goes 2 below the middle (100).
        QTest::newRow("noise is no period") << QList<int>{99, 100, 101, 100, 99, 101, 99, 101, 100} << 960.0
                                            << QStringList{"Min 99", "Max 101", "Mean 100.00", "Pk-pk 2"};
        // Minimum and maximum coincide, so there is no edge to find and no period line.
        QTest::newRow("flat") << QList<int>{7, 7, 7} << 960.0 << QStringList{"Min 7", "Max 7", "Mean 7.00", "Pk-pk 0"};
        // Without samples there are no lines at all, not even zeros for the levels.
        QTest::newRow("nothing") << QList<int>{} << 960.0 << QStringList{};
    }

    void lines()
    {
        QFETCH(QList<int>, samples);
        QFETCH(double, samplesPerSecond);
        QFETCH(QStringList, expected);
        SampleHistory history;
        Load(history, samples);
        const Measurements measured = Measure(history, 0, samples.size());
        QCOMPARE(measured.count, samples.size());
        QCOMPARE(MeasurementLines(measured, samplesPerSecond), expected);
    }

    // The span is cut to what the series holds: 100960 samples received, 960.. held.
    void clippedToTheSeries()
    {
        SampleHistory history;
        Load(history, Square(960, 96));
        // As many samples as the history holds push out all 960 loaded before, so the first
        // position still held is 960.
        const QList<int> more = Square(HISTORY_CAPACITY, 96);
        const std::vector<unsigned char> bytes(more.begin(), more.end());
        history.Append(bytes.data(), int(bytes.size()));

        // Both ends lie outside what is held; the span is cut to 960..100960, which is the full
        // capacity.
        const Measurements all = Measure(history, -5, 1000000);
        QCOMPARE(all.count, qint64(HISTORY_CAPACITY));
        QCOMPARE(all.min, 0.0);
        QCOMPARE(all.max, 255.0);
        QCOMPARE(all.periodSamples.value_or(0), 96.0);

        // This span ends where the held samples begin. Nothing is left of it, and so no text
        // either.
        QCOMPARE(Measure(history, 0, 960).count, 0);
        QVERIFY(MeasurementLines(Measure(history, 0, 960), 960).isEmpty());
        // 100900..100959 are 99940..99999 of the second square, phases 4..63: 44 low, 16 high.
        const Measurements tail = Measure(history, 100900, 200000);
        QCOMPARE(tail.count, 60);
        // The 16 high samples give 16 × 255 / 60 = 68. A span cut at the wrong place would change
        // the number of high samples or the count.
        QCOMPARE(tail.mean, 16 * 255 / 60.0);
    }

    void cursors_data()
    {
        QTest::addColumn<qint64>("a");
        QTest::addColumn<double>("valueA");
        QTest::addColumn<qint64>("b");
        QTest::addColumn<double>("valueB");
        QTest::addColumn<double>("samplesPerSecond");
        QTest::addColumn<QStringList>("expected");
        // Δt is (196 - 100) / 960 = 0.1 s, and ΔV is the value at B less the value at A.
        QTest::newRow("96 samples at 960/s") << qint64(100) << 0.0 << qint64(196) << 32.0 << 960.0
                                             << QStringList{"Δt 0.100 s", "1/Δt 10.000 Hz", "ΔV 32"};
        // Swapping the cursors turns the sign of Δt and ΔV, but the frequency stays positive.
        QTest::newRow("B before A") << qint64(196) << 32.0 << qint64(100) << 0.0 << 960.0
                                    << QStringList{"Δt -0.100 s", "1/Δt 10.000 Hz", "ΔV -32"};
        // A Δt of 0 has no reciprocal, so the 1/Δt line is left out.
        QTest::newRow("the same sample") << qint64(5) << 10.0 << qint64(5) << 10.0 << 960.0 << QStringList{"Δt 0 s", "ΔV 0"};
        // 1 / 11520 s = 86.8 µs.
        QTest::newRow("one sample at 11520/s") << qint64(0) << 0.0 << qint64(1) << 255.0 << 11520.0
                                               << QStringList{"Δt 86.8 µs", "1/Δt 11.520 kHz", "ΔV 255"};
    }

    void cursors()
    {
        QFETCH(qint64, a);
        QFETCH(double, valueA);
        QFETCH(qint64, b);
        QFETCH(double, valueB);
        QFETCH(double, samplesPerSecond);
        QFETCH(QStringList, expected);
        QCOMPARE(CursorLines(a, valueA, b, valueB, samplesPerSecond), expected);
    }

    void quantities_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("seconds");
        QTest::addColumn<QString>("hertz");
        // One number is put through both texts. Times change to ms below 0.1 s and to µs below 1
        // ms, the latter with one decimal.
        QTest::newRow("0.1") << 0.1 << "0.100 s" << "0.100 Hz";
        QTest::newRow("104.1667") << 104.16667 << "104.167 s" << "104.167 Hz";
        // Just under 0.1 the time is already in ms, while the frequency stays in Hz and rounds to
        // 0.100.
        QTest::newRow("0.0999") << 0.0999 << "99.900 ms" << "0.100 Hz";
        QTest::newRow("0.001") << 0.001 << "1.000 ms" << "0.001 Hz";
        QTest::newRow("0.0009") << 0.0009 << "900.0 µs" << "0.001 Hz";
        QTest::newRow("0.00052083") << 0.00052083 << "520.8 µs" << "0.001 Hz";
        // The unit goes by the magnitude, so a negative time is not taken for a tiny one.
        QTest::newRow("-0.1") << -0.1 << "-0.100 s" << "-0.100 Hz";
        QTest::newRow("0") << 0.0 << "0 s" << "0.000 Hz";
        QTest::newRow("999.9") << 999.9 << "999.900 s" << "999.900 Hz";
        // Hertz change to kHz at 1000; seconds have no larger unit.
        QTest::newRow("1000") << 1000.0 << "1000.000 s" << "1.000 kHz";
        QTest::newRow("1152") << 1152.0 << "1152.000 s" << "1.152 kHz";
    }

    void quantities()
    {
        QFETCH(double, value);
        QFETCH(QString, seconds);
        QFETCH(QString, hertz);
        QCOMPARE(SecondsText(value), seconds);
        QCOMPARE(HertzText(value), hertz);
    }
};

KIVREL_TEST_GUILESS_MAIN(TestMeasurements)
#include "tst_measurements.moc"
