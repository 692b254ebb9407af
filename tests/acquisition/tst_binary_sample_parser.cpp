#include <QtTest>
#include <cmath>

#include "TestMain.h"
#include "acquisition/BinarySampleParser.h"
#include "NumberRowsText.h"
#include "acquisition/ChannelHistory.h"

namespace {

void Take(CBinarySampleParser& parser, const QByteArray& bytes, ChannelHistory& numbers)
{
    parser.Take(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), numbers);
}

}  // namespace

class TestBinarySampleParser : public QObject {
    Q_OBJECT

private slots:
    // Each stream read whole and cut in two at every byte: frames wait for their rest.
    void frames_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("rows");

        QTest::newRow("u16le") << int(SampleFormat::U16le) << 1 << QByteArray::fromHex("3412ffff0000") << "4660|65535|0";
        QTest::newRow("u16be") << int(SampleFormat::U16be) << 1 << QByteArray::fromHex("1234ffff0001") << "4660|65535|1";
        QTest::newRow("i16le") << int(SampleFormat::I16le) << 1 << QByteArray::fromHex("3412ffff0080ff7f") << "4660|-1|-32768|32767";
        QTest::newRow("i16be") << int(SampleFormat::I16be) << 1 << QByteArray::fromHex("1234fffe80007fff") << "4660|-2|-32768|32767";
        // 1.5 = 0x3FC00000, -10 = 0xC1200000; a NaN and +inf kept as gaps.
        QTest::newRow("f32le") << int(SampleFormat::F32le) << 1 << QByteArray::fromHex("0000c03f000020c10000c07f0000807f")
                               << "1.5|-10|-|-";
        QTest::newRow("i16le, two channels") << int(SampleFormat::I16le) << 2 << QByteArray::fromHex("0100ffff0200feff") << "1,-1|2,-2";
        QTest::newRow("f32le, two channels") << int(SampleFormat::F32le) << 2 << QByteArray::fromHex("0000c03f0000807f") << "1.5,-";
        QTest::newRow("u16be, eight channels") << int(SampleFormat::U16be) << 8 << QByteArray::fromHex("00010002000300040005000600070008")
                                               << "1,2,3,4,5,6,7,8";
        QTest::newRow("a frame not complete") << int(SampleFormat::I16le) << 2 << QByteArray::fromHex("0100ffff02") << "1,-1";
    }

    void frames()
    {
        QFETCH(int, format);
        QFETCH(int, channels);
        QFETCH(QByteArray, stream);
        QFETCH(QString, rows);
        for (int cut = 0; cut <= stream.size(); ++cut) {
            CBinarySampleParser parser(SampleFormat(format), channels);
            ChannelHistory numbers;
            Take(parser, stream.left(cut), numbers);
            Take(parser, stream.mid(cut), numbers);
            QCOMPARE(Rows(numbers), rows);
        }
    }

    // Two channels of i16le (4-byte frames) begun a byte late: values read across their halves
    // until a byte is skipped, even when the skip comes within a frame.
    void skipByteRealigns()
    {
        CBinarySampleParser parser(SampleFormat::I16le, 2);
        ChannelHistory numbers;
        Take(parser, QByteArray::fromHex("00020003"), numbers);  // 0x0200, 0x0300
        QCOMPARE(Rows(numbers), QStringLiteral("512,768"));
        QCOMPARE(parser.Alignment(), 0);
        parser.SkipByte();  // shown at once, before the byte comes
        QCOMPARE(parser.Alignment(), 1);
        Take(parser, QByteArray::fromHex("00040005000600"), numbers);  // 00 dropped; 06 00 waits
        Take(parser, QByteArray::fromHex("0700"), numbers);
        QCOMPARE(Rows(numbers), QStringLiteral("512,768|4,5|6,7"));
    }

    void alignmentCountsModuloAFrame()
    {
        CBinarySampleParser parser(SampleFormat::F32le, 2);
        ChannelHistory numbers;
        for (int k = 0; k < 10; ++k)
            parser.SkipByte();
        QCOMPARE(parser.Alignment(), 2);  // 10 mod 8
        // The ten bytes asked for are all dropped, however they come.
        Take(parser, QByteArray(3, '\xff'), numbers);
        Take(parser, QByteArray(7, '\xff') + QByteArray::fromHex("0000c03f000020c1"), numbers);
        QCOMPARE(Rows(numbers), QStringLiteral("1.5,-10"));
    }
};

KIVREL_TEST_GUILESS_MAIN(TestBinarySampleParser)
#include "tst_binary_sample_parser.moc"
