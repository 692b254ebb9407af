/*
 * Checks how a serial line's settings and state turn into text and back: framing such as 8N1, flow
 * control names, the bits a character takes, the one-line state, and the escaping of words that
 * come from outside. A slot ending in _data fills a table, and Qt Test runs the slot of the same
 * name once for each row. Enums pass through the tables as int and are cast on the way in and out.
 * The state test builds its framing with ParseFraming, so a broken parser fails there too.
 */
#include <QtTest>

#include "TestMain.h"
#include "acquisition/FramingText.h"
#include "acquisition/LineStatus.h"
#include "acquisition/PrintableText.h"

using platform::FlowControl;
using platform::Parity;
using platform::SerialFraming;

class TestLineText : public QObject {
    Q_OBJECT

private slots:
    void parseFraming_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("parity");
        QTest::addColumn<int>("stopBits");
        QTest::newRow("8N1") << "8N1" << true << 8 << int(Parity::None) << 1;
        QTest::newRow("7E1") << "7E1" << true << 7 << int(Parity::Even) << 1;
        QTest::newRow("lower case 5o2") << "5o2" << true << 5 << int(Parity::Odd) << 2;
        QTest::newRow("mark") << "8M1" << true << 8 << int(Parity::Mark) << 1;
        QTest::newRow("space") << "6S2" << true << 6 << int(Parity::Space) << 2;
        // The zeros in refused rows only fill the columns: the test returns before it fetches
        // them.
        QTest::newRow("4 data bits") << "4N1" << false << 0 << 0 << 0;
        QTest::newRow("9 data bits") << "9N1" << false << 0 << 0 << 0;
        QTest::newRow("3 stop bits") << "8N3" << false << 0 << 0 << 0;
        QTest::newRow("1.5 stop bits") << "8N1.5" << false << 0 << 0 << 0;
        QTest::newRow("unknown parity") << "8X1" << false << 0 << 0 << 0;
        // U+0145 has the low byte 0x45, which is 'E'. A parser that cut the character to 8 bits
        // would take this for 8E1.
        QTest::newRow("a wide letter that truncates to E") << QString::fromUtf8("8\u0145" "1") << false << 0 << 0 << 0;
        QTest::newRow("empty") << "" << false << 0 << 0 << 0;
    }

    void parseFraming()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        // The text says nothing of flow control, so it has to come from the base; RtsCts shows
        // that it was carried over.
        const SerialFraming base{8, Parity::None, 1, FlowControl::RtsCts};
        const std::optional<SerialFraming> framing = ParseFraming(text, base);
        QCOMPARE(framing.has_value(), valid);
        if (!valid)
            return;
        QFETCH(int, dataBits);
        QFETCH(int, parity);
        QFETCH(int, stopBits);
        QCOMPARE(framing->dataBits, dataBits);
        QCOMPARE(int(framing->parity), parity);
        QCOMPARE(framing->stopBits, stopBits);
        QCOMPARE(framing->flow, FlowControl::RtsCts);
        // Printing gives the upper-case form, so "5o2" comes back as "5O2".
        QCOMPARE(FramingText(*framing), text.toUpper());
    }

    void flowNames()
    {
        // "none" is a choice and yields a value, unlike an unknown or empty word, which yields
        // none. Case does not matter.
        QCOMPARE(ParseFlow("none"), FlowControl::None);
        QCOMPARE(ParseFlow("RTSCTS"), FlowControl::RtsCts);
        QCOMPARE(ParseFlow("xonxoff"), FlowControl::XonXoff);
        QVERIFY(!ParseFlow("hardware"));
        QVERIFY(!ParseFlow(""));
    }

    void bitsPerCharacter()
    {
        // One start bit, the data bits, a parity bit if there is one, and the stop bits: 8O2 is 1
        // + 8 + 1 + 2 = 12, 5N1 is 1 + 5 + 1 = 7.
        QCOMPARE(platform::BitsPerCharacter({}), 10);
        QCOMPARE(platform::BitsPerCharacter({7, Parity::Even, 1}), 10);
        QCOMPARE(platform::BitsPerCharacter({8, Parity::Odd, 2}), 12);
        QCOMPARE(platform::BitsPerCharacter({5, Parity::None, 1}), 7);
    }

    void stateNamesTheFraming_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("framing");
        QTest::addColumn<int>("flow");
        QTest::addColumn<quint64>("dropped");
        QTest::addColumn<QString>("text");
        QTest::newRow("default") << int(LineKind::Device) << "8N1" << int(FlowControl::None) << quint64(0)
                                 << "COM1 (/dev/ttyUSB0): open at 9600 baud 8N1";
        QTest::newRow("7E1 with RTS/CTS") << int(LineKind::Device) << "7E1" << int(FlowControl::RtsCts) << quint64(0)
                                          << "COM1 (/dev/ttyUSB0): open at 9600 baud 7E1 RTS/CTS";
        // The dropped count shows only when it is not zero; the rows with 0 expect no such ending.
        QTest::newRow("bytes dropped") << int(LineKind::Device) << "8O1" << int(FlowControl::XonXoff) << quint64(3)
                                       << "COM1 (/dev/ttyUSB0): open at 9600 baud 8O1 XON/XOFF, 3 bytes dropped (parity or framing errors)";
        QTest::newRow("network") << int(LineKind::Rfc2217) << "8N2" << int(FlowControl::None) << quint64(0)
                                 << "COM1 (/dev/ttyUSB0): open over RFC 2217 at 9600 baud 8N2";
    }

    void stateNamesTheFraming()
    {
        QFETCH(int, kind);
        QFETCH(QString, framing);
        QFETCH(int, flow);
        QFETCH(quint64, dropped);
        QFETCH(QString, text);
        LineStatus status{LineFault::None, "COM1", "/dev/ttyUSB0", 9600, {}, LineKind(kind)};
        // Dereferenced unchecked, so each row's framing must be one ParseFraming accepts. The flow
        // goes in through the base.
        status.framing = *ParseFraming(framing, {8, Parity::None, 1, FlowControl(flow)});
        status.droppedBytes = dropped;
        QCOMPARE(DescribeLine(status), text);
    }

    void outsideWordsStayOnOneLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("printable");
        QTest::newRow("plain") << "Port already in use" << "Port already in use";
        QTest::newRow("markup is text") << "<b>open</b>" << "<b>open</b>";
        QTest::newRow("newline") << "/dev/a\nb" << "/dev/a\\nb";
        // Only the ESC byte is escaped; the "[2J" after it is ordinary text and stays.
        QTest::newRow("controls") << QString::fromUtf8("a\r\t\x1b[2J\x7f") << "a\\r\\t\\x1b[2J\\x7f";
        // Two hex digits suffice for U+0085, while U+2028 needs the four-digit form.
        QTest::newRow("C1 and separators") << QString::fromUtf8("x\u0085y\u2028z") << "x\\x85y\\u2028z";
        QTest::newRow("other scripts kept") << QString::fromUtf8("\u00e9\u4e2d") << QString::fromUtf8("\u00e9\u4e2d");
    }

    void outsideWordsStayOnOneLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, printable);
        QCOMPARE(PrintableText(text), printable);
    }

    void stateEscapesTheDeviceAndTheServersWords()
    {
        // Both the device name and the server's words hold line breaks, so escaping just one of
        // them would fail here.
        LineStatus status{LineFault::ClosedByServer, "COM1", "<h1>BIG\nx", 9600, "bye\r\nnow"};
        QCOMPARE(DescribeLine(status), QStringLiteral("COM1 (<h1>BIG\\nx): closed by the server: bye\\r\\nnow"));
    }
};

KIVREL_TEST_APPLESS_MAIN(TestLineText)
#include "tst_line_text.moc"
