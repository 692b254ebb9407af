/*
 * Checks how lines of text become rows of channel values, with labels, skipped lines and the mean
 * row length. Feed sends one stream through a new CTextLineParser in chunks of chosen sizes and
 * gathers what the parser and its ChannelHistory report into one Outcome. The same Outcome is
 * expected for every chunking, so the parser has to keep a partial line between calls to Take.
 * Whatever comes before the first LF is dropped, which is why Feed sends an LF first.
 */
#include <QtTest>
#include <cmath>

#include "TestMain.h"
#include "NumberRowsText.h"
#include "acquisition/ChannelHistory.h"
#include "acquisition/TextLineParser.h"

namespace {

// Covers just the channels the history has so far; one without a label of its own shows as ch and
// its number.
QString Labels(const ChannelHistory& numbers)
{
    QStringList labels;
    for (int c = 0; c < numbers.Channels(); ++c)
        labels << numbers.Label(c);
    return labels.join(QLatin1Char(','));
}

// One value for everything a stream leaves behind, so a single QCOMPARE checks rows, labels and
// both counters together.
struct Outcome {
    QString rows;
    QString labels;
    qint64 skipped;
    bool ignored;
    bool operator==(const Outcome&) const = default;
};

// The stream after a line break already received, fed in chunks of the sizes given in turn.
Outcome Feed(const QByteArray& stream, const QList<int>& chunks)
{
    CTextLineParser parser;
    ChannelHistory numbers;
    parser.Take(reinterpret_cast<const unsigned char*>("\n"), 1, numbers);
    const auto* bytes = reinterpret_cast<const unsigned char*>(stream.constData());
    qsizetype at = 0;
    for (int k = 0; at < stream.size(); ++k) {
        // The sizes are used in turn, over and over, and the last is cut to what is left: {4096,
        // 3} on 5000 bytes gives 4096, 3, then 901. A size of 0 alone would never advance.
        const int size = int(std::min<qsizetype>(chunks[k % chunks.size()], stream.size() - at));
        parser.Take(bytes + at, size, numbers);
        at += size;
    }
    return {Rows(numbers), Labels(numbers), parser.SkippedLines(), parser.ChannelsIgnored()};
}

// QCOMPARE finds this overload through the type of its argument and prints it on a mismatch. The
// rows are cut to 200 characters to keep the message readable.
char* toString(const Outcome& o)
{
    return QTest::toString(QStringLiteral("rows \"%1\" labels \"%2\" skipped %3 ignored %4")
                               .arg(o.rows.left(200), o.labels, QString::number(o.skipped), QString::number(o.ignored)));
}

}  // namespace

class TestTextLineParser : public QObject {
    Q_OBJECT

private slots:
    // Every stream read whole, a byte at a time, and (when short) cut in two at every byte.
    void lines_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<QString>("labels");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<bool>("ignored");

        QTest::newRow("a value a line") << QByteArray("512\n-3\n") << "512|-3" << "ch1" << 0 << false;
        QTest::newRow("CR LF") << QByteArray("1\r\n2\r\n") << "1|2" << "ch1" << 0 << false;
        QTest::newRow("no row before the LF") << QByteArray("1\n2") << "1" << "ch1" << 0 << false;
        // A run of blanks is one separator, and so is a comma with blanks around it.
        QTest::newRow("commas, spaces, tabs") << QByteArray("1,2,3\n4 5  6\n7\t8\t9\n10, 11 ,12\n")
                                              << "1,2,3|4,5,6|7,8,9|10,11,12" << "ch1,ch2,ch3" << 0 << false;
        QTest::newRow("numbers as printed") << QByteArray("-2.5,1e3,+4,.5,0x1F,-0X10,5.,1.5E-2\n")
                                            << "-2.5,1000,4,0.5,31,-16,5,0.015" << "ch1,ch2,ch3,ch4,ch5,ch6,ch7,ch8" << 0 << false;
        // An empty part keeps the columns after it in place; separators at the end say nothing.
        QTest::newRow("empty part between commas") << QByteArray("1,,3\n,2\n1, ,3\n") << "1,-,3|-,2,-|1,-,3" << "ch1,ch2,ch3" << 0 << false;
        // The trailing comma opens no third column, and the second line gives one value, so its
        // channel 2 is empty.
        QTest::newRow("separators at the end") << QByteArray("1,2,\n3, \t\n") << "1,2|3,-" << "ch1,ch2" << 0 << false;
        QTest::newRow("blank lines say nothing") << QByteArray("\n\r\n , ,\t\n1\n") << "1" << "ch1" << 0 << false;
        QTest::newRow("labels") << QByteArray("a:1,b:2\nb:4,a:3\n") << "1,2|3,4" << "a,b" << 0 << false;
        QTest::newRow("blanks after the colon") << QByteArray("A1: 512 A2: 7\nA2:\t8\n") << "512,7|-,8" << "A1,A2" << 0 << false;
        // b is seen first at place 1: channel 1; a at place 1 too, held by b: the first free, 2.
        QTest::newRow("labels in order seen") << QByteArray("b:2\na:1,b:3\n") << "2,-|3,1" << "b,a" << 0 << false;
        QTest::newRow("labelled and plain") << QByteArray("t:1,20,30\n") << "1,20,30" << "t,ch2,ch3" << 0 << false;
        // A new label never takes a channel a plain value of its line fills.
        QTest::newRow("a label beside eight values") << QByteArray("1,2,3,4,5,6,7,8,x:9\n") << "1,2,3,4,5,6,7,8"
                                                     << "ch1,ch2,ch3,ch4,ch5,ch6,ch7,ch8" << 0 << true;
        QTest::newRow("plain values by place, a label by its channel") << QByteArray("1,2,x:3\nx:4,5\n") << "1,2,3|-,5,4" << "ch1,ch2,x" << 0 << false;
        // y:3 goes to channel 2 by its label, then 4 goes there by its place and replaces it.
        QTest::newRow("two parts on one channel: the last") << QByteArray("x:1,y:2\ny:3,4\n") << "1,2|-,4" << "x,y" << 0 << false;
        // A line of words alone names the channels. It gives no row and is not counted as skipped.
        QTest::newRow("CSV header") << QByteArray("time,temp,hum\n1,20,30\ntemp:21\n") << "1,20,30|-,21,-" << "time,temp,hum" << 0 << false;
        // One bad part discards its whole line, so 3,NAN leaves no 3 behind and a:NaN no label.
        // 1e-999, too small for a double, is rejected as well.
        QTest::newRow("NaN and infinities skipped")
            << QByteArray("1\nnan\n-inf\nInfinity\n1e999\n-1e999\n1e-999\na:NaN\n3,NAN\n2\n") << "1|2" << "ch1" << 8 << false;
        // The long hex number is 2 to the power of 64, one more than 64 bits can hold. The label a
        // appears in two rejected lines and must not stick to channel 1.
        QTest::newRow("lines that do not parse")
            << QByteArray("1,abc\n:5\na:\na:,1\n0x,1\n1 0x1G\n0x10000000000000000\n7 volts\n3\n") << "3" << "ch1" << 8 << false;
        QTest::newRow("more than eight values") << QByteArray("1,2,3,4,5,6,7,8,9,10\n")
                                                << "1,2,3,4,5,6,7,8" << "ch1,ch2,ch3,ch4,ch5,ch6,ch7,ch8" << 0 << true;
        // With all eight channels labelled, i finds none free and its value is dropped, while a:5
        // in the same line is still kept.
        QTest::newRow("a ninth label") << QByteArray("a:1,b:2,c:3,d:4,e:5,f:6,g:7,h:8,i:9\ni:1,a:5\n") << "1,2,3,4,5,6,7,8|5,-,-,-,-,-,-,-"
                                       << "a,b,c,d,e,f,g,h" << 0 << true;
        // The single value line makes one channel, so just the first of the header's words shows.
        // The ninth word sets the ignored flag.
        QTest::newRow("a nine-word header") << QByteArray("a b c d e f g h i\n1\n") << "1" << "a" << 0 << true;
        QTest::newRow("control bytes in a label") << QByteArray("\x01\x1b[2J:1\n") << "1" << "\\x01\\x1b[2J" << 0 << false;
        // 36 letters are cut to 32: the 26 small ones and A to F.
        QTest::newRow("a label cut") << QByteArray("abcdefghijklmnopqrstuvwxyzABCDEFGHIJ:1\n") << "1" << "abcdefghijklmnopqrstuvwxyzABCDEF" << 0 << false;
        // 5 and 4095 spaces are 4096 bytes and still parse; 6 and 4096 spaces are one byte too
        // many, and that line counts as skipped.
        QTest::newRow("4096 bytes kept, 4097 dropped") << QByteArray("5") + QByteArray(4095, ' ') + "\n6" + QByteArray(4096, ' ') + "\n" << "5" << "ch1" << 1 << false;
        QTest::newRow("a 5 KiB line, then a line") << QByteArray(5120, '1') + "\n7\n" << "7" << "ch1" << 1 << false;
        QTest::newRow("100000 commas") << QByteArray(100000, ',') + "\n1\n" << "1" << "ch1" << 1 << false;
        QTest::newRow("a 1 MB label") << QByteArray(1 << 20, 'x') + ":1\ny:2\n" << "2" << "y" << 1 << false;
    }

    void lines()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QString, rows);
        QFETCH(QString, labels);
        QFETCH(int, skipped);
        QFETCH(bool, ignored);
        const Outcome expected{rows, labels, skipped, ignored};
        QCOMPARE(Feed(stream, {int(stream.size())}), expected);
        QCOMPARE(Feed(stream, {1}), expected);
        QCOMPARE(Feed(stream, {4096, 3}), expected);
        // Cutting at every byte reads the stream once per byte, so the cost grows with the square
        // of its length.
        if (stream.size() > 1000)
            return;
        for (int cut = 1; cut < stream.size(); ++cut)
            QCOMPARE(Feed(stream, {cut, int(stream.size())}), expected);
    }

    // The decoder starts mid-line: what comes before the first LF is not a line.
    void firstLineDropped_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("rows");

        QTest::newRow("a partial number") << QByteArray("12\n512\n") << "512";
        QTest::newRow("a partial header") << QByteArray("emp,hum\n1,2\n") << "1,2";
        QTest::newRow("no LF yet") << QByteArray("512\r") << "";
        QTest::newRow("LF first") << QByteArray("\n1\n") << "1";
    }

    void firstLineDropped()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QString, rows);
        CTextLineParser parser;
        ChannelHistory numbers;
        parser.Take(reinterpret_cast<const unsigned char*>(stream.constData()), int(stream.size()), numbers);
        QCOMPARE(Rows(numbers), rows);
        // The dropped start must not name a channel, even if it looks like a header, nor count as
        // a skipped line.
        QCOMPARE(numbers.HasLabel(0), false);
        QCOMPARE(parser.SkippedLines(), qint64(0));
    }

    // The mean of the first 64 lines that gave a row, LF included, then fixed.
    void bytesPerRow()
    {
        CTextLineParser parser;
        ChannelHistory numbers;
        const auto take = [&](const QByteArray& bytes) {
            parser.Take(reinterpret_cast<const unsigned char*>(bytes.constData()), int(bytes.size()), numbers);
        };
        take("9,9\nx,y\n");  // the first line dropped, a header
        QCOMPARE(parser.BytesPerRow(), 0.0);
        take("1,2\r\n10,20\r\n");  // 5 and 7 bytes
        // (5 + 7) / 2, with neither the header nor the dropped start counted.
        QCOMPARE(parser.BytesPerRow(), 6.0);
        take("bad,1\n");  // gives no row
        QCOMPARE(parser.BytesPerRow(), 6.0);
        // 62 more rows bring the total to 64: one of 7 bytes and 63 of 5, a mean of 322 / 64.
        for (int k = 2; k < 64; ++k)
            take("1,2\r\n");
        QCOMPARE(parser.BytesPerRow(), (7 + 63 * 5) / 64.0);
        // An 11-byte row, the 65th, which would raise the mean if it were still being taken.
        take("1000,2000\r\n");
        QCOMPARE(parser.BytesPerRow(), (7 + 63 * 5) / 64.0);
    }
};

KIVREL_TEST_GUILESS_MAIN(TestTextLineParser)
#include "tst_text_line_parser.moc"
