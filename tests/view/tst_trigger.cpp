// Edges on tables of samples (noise around the level, each kind, hysteresis), and which edge the
// trigger shows in each mode as samples arrive, the clock runs, the series forgets its start or
// starts over.

#include <QRandomGenerator>
#include <QtTest>
#include <vector>

#include "TestMain.h"
#include "acquisition/SampleSeries.h"
#include "view/EdgeDetector.h"
#include "view/Trigger.h"

namespace {

// Samples numbered from 0, of which those from `begin` on are held; counts what is read.
class VectorSeries final : public SampleSeries {
public:
    std::vector<double> values;
    qint64 begin = 0;
    quint64 generation = 1;
    mutable qint64 reads = 0;
    mutable bool readForgotten = false;  // a sample outside [Begin, End) was read

    qint64 Begin() const override { return begin; }
    qint64 End() const override { return qint64(values.size()); }
    double Value(qint64 index) const override
    {
        ++reads;
        readForgotten |= index < begin || index >= End();
        return values[std::size_t(index)];
    }
    quint64 Generation() const override { return generation; }

    // A square wave 00/FF of period 10: low for 5 samples, then high. Its rising edges (at 0x80)
    // are at 5, 15, 25, ...; the falling ones at 10, 20, ...
    void AppendSquare(qint64 count)
    {
        for (qint64 i = 0; i < count; ++i) {
            const qint64 index = End();
            values.push_back(index % 10 < 5 ? 0x00 : 0xFF);
        }
    }
};

TriggerSettings Settings(TriggerMode mode, TriggerEdge edge = TriggerEdge::Rising, int level = 0x80)
{
    TriggerSettings settings;
    settings.mode = mode;
    settings.edge = edge;
    settings.level = level;
    return settings;
}

qint64 ShownOr(const CTrigger& trigger, qint64 none = -1)
{
    return trigger.Shown().value_or(none);
}

}  // namespace

class TestTrigger : public QObject {
    Q_OBJECT

private slots:
    void edges_data()
    {
        QTest::addColumn<int>("edge");
        QTest::addColumn<double>("hysteresis");
        QTest::addColumn<QList<double>>("samples");
        QTest::addColumn<QList<int>>("expected");  // the indices of the edges
        const int rising = int(TriggerEdge::Rising);
        const int falling = int(TriggerEdge::Falling);
        const int either = int(TriggerEdge::Either);
        // Level 128 throughout: a rising edge is armed by 126 or less, a falling one by 130 or more.
        QTest::newRow("rising") << rising << 2.0 << QList<double>{0, 50, 130, 200, 100, 0, 255} << QList<int>{2, 6};
        QTest::newRow("rising: noise of one around the level") << rising << 2.0 << QList<double>{0, 128, 127, 129, 127, 128, 129, 127} << QList<int>{1};
        QTest::newRow("rising: not armed at the start") << rising << 2.0 << QList<double>{200, 255, 128, 130} << QList<int>{};
        QTest::newRow("rising: armed at level - 2") << rising << 2.0 << QList<double>{126, 128} << QList<int>{1};
        QTest::newRow("rising: not armed at level - 1") << rising << 2.0 << QList<double>{127, 128} << QList<int>{};
        QTest::newRow("rising ignores falls") << rising << 2.0 << QList<double>{255, 0, 255, 0} << QList<int>{2};
        QTest::newRow("falling") << falling << 2.0 << QList<double>{255, 127, 128, 129, 127, 130, 128} << QList<int>{1, 6};
        QTest::newRow("falling: noise of one around the level") << falling << 2.0 << QList<double>{255, 128, 129, 127, 129, 128} << QList<int>{1};
        QTest::newRow("falling: not armed at level + 1") << falling << 2.0 << QList<double>{129, 128, 0} << QList<int>{};
        QTest::newRow("either: every swing") << either << 2.0 << QList<double>{0, 200, 0, 200} << QList<int>{1, 2, 3};
        // 128 rises (armed by 0); 126 arms rising again, 130 rises and arms falling, 127 falls.
        QTest::newRow("either: each kind armed on its own") << either << 2.0 << QList<double>{0, 128, 129, 127, 128, 126, 130, 127} << QList<int>{1, 6, 7};
        QTest::newRow("hysteresis 10: 120 does not arm") << rising << 10.0 << QList<double>{120, 128, 0} << QList<int>{};
        QTest::newRow("hysteresis 10: 118 arms") << rising << 10.0 << QList<double>{118, 128} << QList<int>{1};
    }

    void edges()
    {
        QFETCH(int, edge);
        QFETCH(double, hysteresis);
        QFETCH(QList<double>, samples);
        QFETCH(QList<int>, expected);
        CEdgeDetector detector(TriggerEdge(edge), 128, hysteresis);
        QList<int> found;
        for (int i = 0; i < samples.size(); ++i) {
            if (detector.Take(samples[i]))
                found << i;
        }
        QCOMPARE(found, expected);
    }

    void resetDisarms()
    {
        CEdgeDetector detector(TriggerEdge::Either, 128);
        detector.Take(0);
        detector.Take(255);  // a rising edge; falling armed
        detector.Take(0);    // a falling edge; rising armed
        detector.Reset();
        QVERIFY(!detector.Take(128));
    }

    // Normal shows the newest edge with `from` samples from it on held; the square's edges are at
    // 5, 15, 25.
    void frameCompleteness_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("expected");  // -1: none yet
        QTest::newRow("5 + 6 > 10") << 10 << 6 << -1;
        QTest::newRow("5 + 6 = 11") << 11 << 6 << 5;
        QTest::newRow("25 + 6 > 30") << 30 << 6 << 15;
        QTest::newRow("25 + 6 = 31") << 31 << 6 << 25;
        QTest::newRow("the edge alone") << 30 << 1 << 25;
        QTest::newRow("a long frame") << 30 << 20 << 5;
    }

    void frameCompleteness()
    {
        QFETCH(int, length);
        QFETCH(int, from);
        QFETCH(int, expected);
        VectorSeries series;
        series.AppendSquare(length);
        CTrigger trigger;
        trigger.Configure(Settings(TriggerMode::Normal));
        trigger.SetFrame(4, from);
        QCOMPARE(trigger.Update(series, 0), expected >= 0);
        QCOMPARE(ShownOr(trigger), qint64(expected));
        QCOMPARE(trigger.Waiting(), expected < 0);
        QVERIFY(!trigger.Stopped());
    }

    void off()
    {
        VectorSeries series;
        series.AppendSquare(100);
        CTrigger trigger;
        trigger.SetFrame(10, 10);
        QVERIFY(!trigger.Update(series, 0));
        QVERIFY(!trigger.Shown());
        QVERIFY(!trigger.Waiting());
        QVERIFY(!trigger.Stopped());
        QCOMPARE(series.reads, 0);
    }

    void normal()
    {
        VectorSeries series;
        CTrigger trigger;
        trigger.Configure(Settings(TriggerMode::Normal));
        trigger.SetFrame(4, 6);
        QVERIFY(!trigger.Update(series, 0));
        QVERIFY(trigger.Waiting());

        series.AppendSquare(12);
        QVERIFY(trigger.Update(series, 50));
        QCOMPARE(ShownOr(trigger), 5);
        QVERIFY(!trigger.Waiting());

        // The edge at 15 is not complete until 21; the picture keeps 5 meanwhile, however long.
        series.AppendSquare(8);
        QVERIFY(!trigger.Update(series, 5000));
        QCOMPARE(ShownOr(trigger), 5);
        series.AppendSquare(1);
        QVERIFY(trigger.Update(series, 5050));
        QCOMPARE(ShownOr(trigger), 15);

        // A longer frame keeps the edge shown; the next one now needs 25 + 10 samples.
        trigger.SetFrame(4, 10);
        series.AppendSquare(13);  // to 34
        QVERIFY(!trigger.Update(series, 5100));
        QCOMPARE(ShownOr(trigger), 15);
        series.AppendSquare(1);
        QVERIFY(trigger.Update(series, 5150));
        QCOMPARE(ShownOr(trigger), 25);
        QCOMPARE(series.reads, series.End());  // every sample read once
    }

    void autoLetsGo()
    {
        VectorSeries series;
        CTrigger trigger;
        trigger.Configure(Settings(TriggerMode::Auto));
        trigger.SetFrame(4, 6);
        series.AppendSquare(10);
        QVERIFY(!trigger.Update(series, 0));
        QVERIFY(!trigger.Shown());
        QVERIFY(!trigger.Waiting());

        series.AppendSquare(1);
        QVERIFY(trigger.Update(series, 1000));
        QCOMPARE(ShownOr(trigger), 5);
        QVERIFY(!trigger.Update(series, 1100));  // 100 ms: still held
        QCOMPARE(ShownOr(trigger), 5);
        QVERIFY(trigger.Update(series, 1101));
        QVERIFY(!trigger.Shown());
        QVERIFY(!trigger.Waiting());

        // A new edge is shown again, and held for 100 ms from when it was taken.
        series.AppendSquare(10);  // to 21: 15 complete
        QVERIFY(trigger.Update(series, 1500));
        QCOMPARE(ShownOr(trigger), 15);
        series.AppendSquare(10);  // to 31: 25 complete
        QVERIFY(trigger.Update(series, 1550));
        QCOMPARE(ShownOr(trigger), 25);
        QVERIFY(!trigger.Update(series, 1650));
        QCOMPARE(ShownOr(trigger), 25);
        QVERIFY(trigger.Update(series, 1651));
        QVERIFY(!trigger.Shown());
    }

    void single()
    {
        VectorSeries series;
        CTrigger trigger;
        trigger.Configure(Settings(TriggerMode::Single));
        trigger.SetFrame(4, 6);
        series.AppendSquare(8);
        QVERIFY(!trigger.Update(series, 0));
        QVERIFY(trigger.Waiting());
        QVERIFY(!trigger.Stopped());

        // The first complete edge, not the newest: 5, though 15 and 25 are complete too.
        series.AppendSquare(30);
        QVERIFY(trigger.Update(series, 50));
        QCOMPARE(ShownOr(trigger), 5);
        QVERIFY(trigger.Stopped());
        QVERIFY(!trigger.Waiting());
        series.AppendSquare(50);
        QVERIFY(!trigger.Update(series, 100));
        QCOMPARE(ShownOr(trigger), 5);

        // Armed, it keeps the picture until the next edge after it.
        trigger.Arm();
        QVERIFY(!trigger.Stopped());
        QCOMPARE(ShownOr(trigger), 5);
        QVERIFY(trigger.Update(series, 150));
        QCOMPARE(ShownOr(trigger), 15);
        QVERIFY(trigger.Stopped());
        trigger.Arm();
        QVERIFY(trigger.Update(series, 200));
        QCOMPARE(ShownOr(trigger), 25);

        // Configure forgets and waits again, from the oldest sample held.
        trigger.Configure(Settings(TriggerMode::Single, TriggerEdge::Falling));
        QVERIFY(!trigger.Shown());
        QVERIFY(trigger.Waiting());
        QVERIFY(!trigger.Stopped());
        QVERIFY(trigger.Update(series, 250));
        QCOMPARE(ShownOr(trigger), 10);
        QVERIFY(trigger.Stopped());
        QVERIFY(!series.readForgotten);
    }

    // Armed with no edge after the one shown yet: the picture stays, and the edge is taken when
    // its frame completes.
    void singleArmedWaitsForTheNextEdge()
    {
        VectorSeries series;
        CTrigger trigger;
        trigger.Configure(Settings(TriggerMode::Single));
        trigger.SetFrame(4, 6);
        series.AppendSquare(12);
        QVERIFY(trigger.Update(series, 0));
        QCOMPARE(ShownOr(trigger), 5);
        trigger.Arm();
        QVERIFY(!trigger.Stopped());
        QVERIFY(!trigger.Update(series, 50));
        QVERIFY(!trigger.Waiting());
        QCOMPARE(ShownOr(trigger), 5);
        series.AppendSquare(8);  // to 20: 15 found, not complete
        QVERIFY(!trigger.Update(series, 100));
        series.AppendSquare(1);
        QVERIFY(trigger.Update(series, 150));
        QCOMPARE(ShownOr(trigger), 15);
        QVERIFY(trigger.Stopped());
    }

    // On a live line Single takes an edge still to come, not one already past: the edges at 5 and
    // 15 were held when it was set, 25 is the next; armed after the samples to 40 came, 45.
    void singleFromNowTakesTheNextEdge()
    {
        VectorSeries series;
        CTrigger trigger;
        series.AppendSquare(20);
        trigger.Configure(Settings(TriggerMode::Single), true);
        trigger.SetFrame(4, 6);
        QVERIFY(!trigger.Update(series, 0));
        QVERIFY(trigger.Waiting());
        series.AppendSquare(11);  // to 31: 25 complete
        QVERIFY(trigger.Update(series, 50));
        QCOMPARE(ShownOr(trigger), 25);
        QVERIFY(trigger.Stopped());
        series.AppendSquare(9);  // to 40
        trigger.Arm();
        QVERIFY(!trigger.Update(series, 100));
        QCOMPARE(ShownOr(trigger), 25);
        series.AppendSquare(11);  // to 51: 45 complete
        QVERIFY(trigger.Update(series, 150));
        QCOMPARE(ShownOr(trigger), 45);
    }

    // Samples the series forgot before they were scanned are not read; the scan starts again at
    // Begin, where the signal must first be armed again.
    void beginMovesOn()
    {
        VectorSeries series;
        CTrigger trigger;
        trigger.Configure(Settings(TriggerMode::Normal));
        trigger.SetFrame(4, 6);
        series.AppendSquare(30);
        QVERIFY(trigger.Update(series, 0));
        QCOMPARE(ShownOr(trigger), 15);

        // Held from 30 on, all scanned: nothing is read twice.
        series.begin = 30;
        series.AppendSquare(10);
        QVERIFY(trigger.Update(series, 50));
        QCOMPARE(ShownOr(trigger), 25);
        QCOMPARE(series.reads, 40);

        // 40..127 forgotten unscanned: 128 and 129 are high, 130 arms, 135 is the next edge,
        // complete at 141.
        series.AppendSquare(101);
        series.begin = 128;
        QVERIFY(trigger.Update(series, 100));
        QCOMPARE(ShownOr(trigger), 135);
        QCOMPARE(series.reads, 40 + 141 - 128);
        QVERIFY(!series.readForgotten);
    }

    // A series that starts over (a capture loaded) is scanned from its start; what was shown goes.
    void generationChanges()
    {
        VectorSeries series;
        CTrigger trigger;
        trigger.Configure(Settings(TriggerMode::Normal));
        trigger.SetFrame(4, 6);
        series.AppendSquare(100);
        QVERIFY(trigger.Update(series, 0));
        QCOMPARE(ShownOr(trigger), 85);

        series.values = {0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 0, 0};
        ++series.generation;
        QVERIFY(trigger.Update(series, 50));
        QCOMPARE(ShownOr(trigger), 3);
        QCOMPARE(series.reads, 100 + 12);

        series.values = {255, 255, 255, 255};
        ++series.generation;
        QVERIFY(trigger.Update(series, 100));
        QVERIFY(!trigger.Shown());
        QVERIFY(trigger.Waiting());
    }

    // A sawtooth of period 37 fed in chunks of random length: every picture stands on the same
    // phase, on the newest edge whose frame is complete, and no sample is read twice.
    void sawtoothStandsStill()
    {
        constexpr qint64 PERIOD = 37;
        constexpr qint64 FROM = 100;
        VectorSeries series;
        CTrigger trigger;
        trigger.Configure(Settings(TriggerMode::Normal, TriggerEdge::Rising, 0x80));
        trigger.SetFrame(100, FROM);
        QRandomGenerator random(29);
        // Sample i is (i % 37) * 7: 0x80 = 128 is first reached at 19 * 7 = 133, so the edges are
        // at 19 + 37 k.
        for (int chunk = 0; chunk < 300; ++chunk) {
            const int length = random.bounded(1, 120);
            for (int i = 0; i < length; ++i)
                series.values.push_back(double((series.End() % PERIOD) * 7));
            trigger.Update(series, chunk * 50);
            if (!trigger.Shown())
                continue;
            const qint64 shown = *trigger.Shown();
            QCOMPARE(shown % PERIOD, 19);
            QVERIFY(shown + FROM <= series.End());
            QVERIFY(shown + PERIOD + FROM > series.End());
        }
        QVERIFY(trigger.Shown());
        QCOMPARE(series.reads, series.End());
    }
};

KIVREL_TEST_GUILESS_MAIN(TestTrigger)
#include "tst_trigger.moc"
