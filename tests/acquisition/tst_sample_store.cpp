/*
 * Checks how AppendSamples writes a batch into the ring kept in g_samples, and where it leaves
 * g_writeIndex. Each row of append_data gives a ring length, a start index and a byte count, then
 * lists a few positions with the batch byte expected there. The three globals are shared by all
 * tests, so init puts them back before every row. The start values can be checked only in
 * initTestCase, which Qt Test runs before the first init.
 */
#include <QtTest>
#include <vector>

#include "TestMain.h"
#include "acquisition/SampleStore.h"

// (position, number of the batch byte expected there; -1: untouched)
using Positions = QList<QPair<int, int>>;

class TestSampleStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The values the program starts with, before anything touched the store.
        QCOMPARE(g_ringLength, 500);
        QCOMPARE(g_writeIndex, 0);
        QVERIFY(std::all_of(std::begin(g_samples), std::end(g_samples), [](unsigned char b) { return b == 0; }));
    }

    void init()
    {
        // 0xEE marks positions that were not written. Batch byte 238 has the same value, so a row
        // that expects it could not tell a write from no write.
        std::fill(std::begin(g_samples), std::end(g_samples), 0xEE);
        g_ringLength = 500;
        g_writeIndex = 0;
    }

    void append_data()
    {
        QTest::addColumn<int>("ringLength");
        QTest::addColumn<int>("writeIndex");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("expectedWriteIndex");
        QTest::addColumn<Positions>("expected");

        QTest::newRow("3 bytes at start") << 500 << 0 << 3 << 3
                                          << Positions{{0, 0}, {1, 1}, {2, 2}, {3, -1}};
        // 498 + 5 is 503, which wraps to index 3.
        QTest::newRow("5 bytes wrap at 500") << 500 << 498 << 5 << 3
                                             << Positions{{497, -1}, {498, 0}, {499, 1}, {0, 2}, {1, 3}, {2, 4}, {3, -1}, {500, -1}};
        // Two laps take 1000 bytes and the last 24 start a third, so position 24 still holds byte
        // 524 of the second lap.
        QTest::newRow("1024 bytes wrap twice") << 500 << 0 << 1024 << 24
                                               << Positions{{0, 1000}, {23, 1023}, {24, 524}, {499, 999}, {500, -1}};
        // A length of 0 acts like a ring of one byte: each byte overwrites position 0 and the last
        // one, byte 3, stays.
        QTest::newRow("ring length 0") << 0 << 0 << 4 << 0 << Positions{{0, 3}, {1, -1}};
        QTest::newRow("ring length negative") << -78 << 0 << 4 << 0 << Positions{{0, 3}, {1, -1}};
        // The first byte still goes to the old index 400, and the wrap to 0 comes after it.
        QTest::newRow("narrowed ring") << 300 << 400 << 2 << 1 << Positions{{400, 0}, {0, 1}, {401, -1}};
        QTest::newRow("count 0") << 500 << 7 << 0 << 7 << Positions{{7, -1}};
        QTest::newRow("count -1") << 500 << 7 << -1 << 7 << Positions{{7, -1}};
        // Ring lengths past the store never lead to a write outside it.
        QTest::newRow("ring beyond store") << 200000 << SAMPLE_CAPACITY - 1 << 3 << 2
                                           << Positions{{SAMPLE_CAPACITY - 1, 0}, {0, 1}, {1, 2}};
        // Here the index is brought back to 0 before the first write, unlike in the narrowed ring,
        // because 400 was still inside the store.
        QTest::newRow("write index beyond store") << 200000 << SAMPLE_CAPACITY + 5 << 2 << 2
                                                  << Positions{{0, 0}, {1, 1}};
    }

    void append()
    {
        QFETCH(int, ringLength);
        QFETCH(int, writeIndex);
        QFETCH(int, count);
        QFETCH(int, expectedWriteIndex);
        QFETCH(Positions, expected);

        // At least one element, so data() points at a real byte for a count of 0, and a count of
        // -1 is not turned into a huge vector size.
        std::vector<unsigned char> batch(std::max(count, 1));
        for (std::size_t i = 0; i < batch.size(); ++i)
            batch[i] = static_cast<unsigned char>(i % 251);  // byte numbers stay distinguishable
        g_ringLength = ringLength;
        g_writeIndex = writeIndex;

        AppendSamples(batch.data(), count);

        QCOMPARE(g_writeIndex, expectedWriteIndex);
        QCOMPARE(g_ringLength, ringLength);
        for (const auto& [position, byteNumber] : expected) {
            const int want = byteNumber < 0 ? 0xEE : byteNumber % 251;
            QVERIFY2(g_samples[position] == want, qPrintable(QStringLiteral("position %1").arg(position)));
        }
    }
};

KIVREL_TEST_GUILESS_MAIN(TestSampleStore)
#include "tst_sample_store.moc"
