/*
 * Checks how bytes put into the sample store become rows of numbers, and how the chosen format
 * decides the time a COM1 row takes. A test calls StartNumbers with a format and channel count,
 * appends bytes, then reads the result through ReceivedNumbers or Com1Timing. The format has to be
 * set before the bytes arrive, since they are decoded as they are appended. Format, decoder and
 * port rates are shared by the whole process, so they outlive a single test.
 */
#include <QtTest>
#include <cmath>

#include "TestMain.h"
#include "NumberRowsText.h"
#include "acquisition/ChannelHistory.h"
#include "acquisition/LineTiming.h"
#include "acquisition/PortNames.h"
#include "acquisition/SampleDecoder.h"
#include "acquisition/SampleStore.h"

namespace {

void Append(const QByteArray& bytes) { AppendSamples(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size())); }

}  // namespace

class TestSampleDecoder : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after every data row, so a rate or format set by one row can't change the
    // timing the next one expects. A rate of 0 means none is set.
    void cleanup()
    {
        StartNumbers({});
        SetPortBaudRate(QStringLiteral("COM1"), 0);
        SetPortSampleRate(QStringLiteral("COM1"), 0);
    }

    // Bytes appended to the store are decoded into the line's numbers in any format but bytes.
    void storeFeedsTheNumbers_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("rows");

        QTest::newRow("bytes") << int(SampleFormat::Bytes) << 1 << QByteArray("x\n1,2\n") << "";
        // The part before the first LF is dropped. The label a sits at place 1 and so names
        // channel 1, which leaves channel 2 empty in the second row.
        QTest::newRow("text") << int(SampleFormat::Text) << 1 << QByteArray("x\n1,2\na:3\n") << "1,2|3,-";
        // 01 00 is 1 and ff ff is -1. The fifth byte starts a row that is not complete, so it
        // gives no number.
        QTest::newRow("i16le, two channels") << int(SampleFormat::I16le) << 2 << QByteArray::fromHex("0100ffff02") << "1,-1";
    }

    void storeFeedsTheNumbers()
    {
        QFETCH(int, format);
        QFETCH(int, channels);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, rows);
        StartNumbers({SampleFormat(format), channels});
        Append(bytes);
        QCOMPARE(Rows(ReceivedNumbers()), rows);
    }

    // 1000 rows' time at 115200 baud 8N1 (11520 characters a second), unless a rate is set.
    void com1TimingByFormat_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<double>("sampleRate");
        QTest::addColumn<qint64>("microseconds");

        // 1000 rows of 10 bits are 10000 bits; divided by 115200 that is 0.0868055 s, cut down to
        // whole microseconds.
        QTest::newRow("bytes: 10 bits") << int(SampleFormat::Bytes) << 1 << QByteArray() << 0.0 << qint64(86805);
        QTest::newRow("i16le, two channels: 40 bits") << int(SampleFormat::I16le) << 2 << QByteArray() << 0.0 << qint64(347222);
        QTest::newRow("f32le, eight channels: 320 bits") << int(SampleFormat::F32le) << 8 << QByteArray() << 0.0 << qint64(2777777);
        QTest::newRow("text, no line yet: a character") << int(SampleFormat::Text) << 1 << QByteArray("12") << 0.0 << qint64(86805);
        // 9 bytes a line: 1280 rows a second.
        QTest::newRow("text, 9 bytes a line") << int(SampleFormat::Text) << 1 << QByteArray("x\n123,456\r\n") << 0.0 << qint64(781250);
        // The set rate wins over the measured line length: 1000 rows at 50 a second are 20 s.
        QTest::newRow("text, a rate set") << int(SampleFormat::Text) << 1 << QByteArray("x\n123,456\r\n") << 50.0 << qint64(20000000);
        QTest::newRow("i16le, a rate set") << int(SampleFormat::I16le) << 2 << QByteArray() << 50.0 << qint64(20000000);
    }

    void com1TimingByFormat()
    {
        QFETCH(int, format);
        QFETCH(int, channels);
        QFETCH(QByteArray, received);
        QFETCH(double, sampleRate);
        QFETCH(qint64, microseconds);
        SetPortBaudRate(QStringLiteral("COM1"), 115200);
        SetPortSampleRate(QStringLiteral("COM1"), sampleRate);
        StartNumbers({SampleFormat(format), channels});
        Append(received);
        QCOMPARE(Com1Timing().SampleTime(1000, 1000000), microseconds);
    }

    void skipByteAlignsBinaryOnly()
    {
        // Three channels of two bytes make a 6-byte row, so the seventh skipped byte is one byte
        // into the next row.
        StartNumbers({SampleFormat::U16le, 3});
        for (int k = 0; k < 7; ++k)
            LineDecoder().SkipByte();
        QCOMPARE(LineDecoder().Alignment(), 1);  // 7 mod 6
        StartNumbers({SampleFormat::Text, 1});
        LineDecoder().SkipByte();
        QCOMPARE(LineDecoder().Alignment(), 0);
        // The first LF only ends the partial line the decoder starts in, so 1 is the single row.
        Append("\n1\n");
        QCOMPARE(Rows(ReceivedNumbers()), QStringLiteral("1"));
    }
};

KIVREL_TEST_GUILESS_MAIN(TestSampleDecoder)
#include "tst_sample_decoder.moc"
