// The time ruler's ticks at a few scales: the round step chosen for the spacing, where each tick
// stands and what it says.

#include <QtTest>

#include "TestMain.h"
#include "view/TimeRuler.h"

class TestTimeRuler : public QObject {
    Q_OBJECT

private slots:
    void ticks_data()
    {
        QTest::addColumn<double>("secondsPerColumn");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("zeroColumn");
        QTest::addColumn<int>("minSpacing");
        QTest::addColumn<QStringList>("expected");  // "column label"
        // 64 samples a column at 960/s: 1/15 s a column; 80 columns are 5.33 s, so 10 s steps
        // of 150 columns.
        QTest::newRow("64 per column at 960/s") << 64 / 960.0 << 600 << 300.0 << 80
                                                << QStringList{"0 -20 s", "150 -10 s", "300 0", "450 10 s"};
        // 1/960 s a column; 50 columns are 52 ms, so 100 ms steps of 96 columns.
        QTest::newRow("1 per column at 960/s") << 1 / 960.0 << 400 << 200.0 << 50
                                               << QStringList{"8 -200 ms", "104 -100 ms", "200 0", "296 100 ms", "392 200 ms"};
        // 1/11520 s a column; 100 columns are 8.7 ms, so 10 ms steps of 115.2 columns, rounded.
        QTest::newRow("1 per column at 11520/s") << 1 / 11520.0 << 400 << 0.0 << 100
                                                 << QStringList{"0 0", "115 10 ms", "230 20 ms", "346 30 ms"};
        // 1/16 sample a column at 11520/s: 5.4 µs a column; 80 columns are 434 µs, so 500 µs
        // steps of 92.16 columns.
        QTest::newRow("1/16 per column at 11520/s") << 1 / (16 * 11520.0) << 300 << 100.0 << 80
                                                    << QStringList{"8 -500 µs", "100 0", "192 500 µs", "284 1.0 ms"};
        // 60 columns are 1.5 s, so 2 s steps of 80 columns.
        QTest::newRow("2 s steps") << 0.025 << 250 << 10.0 << 60 << QStringList{"10 0", "90 2 s", "170 4 s"};
        // 50 columns are exactly 50 ms: that step, not the next.
        QTest::newRow("spacing met exactly") << 0.001 << 120 << 0.0 << 50 << QStringList{"0 0", "50 50 ms", "100 100 ms"};
        // Zero far to the left, as when looking back through the history: 40 columns are 40 ms,
        // so 50 ms steps; 1000 columns before the first.
        QTest::newRow("zero outside, left") << 0.001 << 200 << -1000.0 << 40
                                            << QStringList{"0 1.00 s", "50 1.05 s", "100 1.10 s", "150 1.15 s"};
        QTest::newRow("zero outside, right") << 0.001 << 200 << 260.0 << 40 << QStringList{"10 -250 ms", "60 -200 ms", "110 -150 ms", "160 -100 ms"};
        // Half a column rounds away from zero: 0.5 and 50.5 land on 1 and 51, 100.5 stays out.
        QTest::newRow("half columns") << 0.001 << 101 << 0.5 << 50 << QStringList{"1 0", "51 50 ms"};
        QTest::newRow("no columns") << 0.001 << 0 << 0.0 << 50 << QStringList{};
    }

    void ticks()
    {
        QFETCH(double, secondsPerColumn);
        QFETCH(int, columns);
        QFETCH(double, zeroColumn);
        QFETCH(int, minSpacing);
        QFETCH(QStringList, expected);
        QStringList ticks;
        for (const RulerTick& tick : RulerTicks(secondsPerColumn, columns, zeroColumn, minSpacing))
            ticks << QStringLiteral("%1 %2").arg(tick.column).arg(tick.label);
        QCOMPARE(ticks, expected);
    }
};

KIVREL_TEST_GUILESS_MAIN(TestTimeRuler)
#include "tst_time_ruler.moc"
