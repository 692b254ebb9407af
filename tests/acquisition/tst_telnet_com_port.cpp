/*
 * Checks the client side of a serial port reached over Telnet, with byte strings standing in for
 * the server. A test constructs TelnetComPort with a rate and perhaps a framing, calls start for
 * the opening offers, then feeds it reads; each feed adds to the samples and to the reply owed to
 * the server. Samples flow once the server has answered both the rate and the purge. Text that
 * comes before the rate's answer is kept as the server's words, and data between the two answers
 * is dropped. A refusal of port control or a runaway server sets a fault.
 */
#include <QtTest>

#include "TelnetBytes.h"
#include "TestMain.h"
#include "acquisition/TelnetComPort.h"
#include "platform/SerialFraming.h"

using platform::FlowControl;
using platform::Parity;
using platform::SerialFraming;

namespace {

const QByteArray IAC_IAC("\xff\xff", 2);
// The server's answers that let samples flow: the rate 9600 (0x2580) and the purge.
const QByteArray RATE_9600 = bytes({255, 250, 44, 101, 0, 0, 0x25, 0x80, 255, 240});
// Put in front of the data in most sample tests, because without both answers nothing would be
// delivered as a sample.
const QByteArray ANSWERED = RATE_9600 + PURGED;
// A com-port command of one value; the server answers the client's command + 100.
QByteArray comPort(int command, int value) { return bytes({255, 250, 44, command, value, 255, 240}); }

// Both outputs gathered over all reads of a test, so a result does not depend on which read
// produced it.
struct Fed {
    QByteArray samples;
    QByteArray reply;
};

// The caller must have called start. The same object takes all reads in turn, so a command cut
// between two of them has to be carried over inside it.
Fed feedAll(TelnetComPort& telnet, const QList<QByteArray>& reads)
{
    Fed fed;
    for (const QByteArray& read : reads)
        telnet.feed(read.constData(), read.size(), fed.samples, fed.reply);
    return fed;
}

}  // namespace

// Lets a SerialFraming be stored in a test data column and fetched again with QFETCH.
Q_DECLARE_METATYPE(SerialFraming)

class TestTelnetComPort : public QObject {
    Q_OBJECT

private slots:
    void opening()
    {
        TelnetComPort telnet(9600);
        // WILL BINARY, WILL SGA, WILL COM-PORT-OPTION, DO BINARY, DO SGA.
        QCOMPARE(telnet.start(), bytes({255, 251, 0, 255, 251, 3, 255, 251, 44, 255, 253, 0, 255, 253, 3}));
    }

    // In these bytes 255 opens a command, 251 to 254 are WILL, WONT, DO and DONT, and 250 up to
    // 255 240 encloses a subnegotiation. Option 44 is the com-port option.
    void negotiation_data()
    {
        QTest::addColumn<quint32>("rate");
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("faulted");
        // These agree to offers made by start. Answering an agreement could set both sides
        // acknowledging each other without end.
        QTest::newRow("agreed to what we offered: no answer") << 9600u << bytes({255, 253, 0, 255, 251, 0, 255, 251, 3}) << QByteArray() << false;
        // DO 1 is refused with WONT 1, and WILL 1 with DONT 1.
        QTest::newRow("echo asked and offered: refused") << 9600u << bytes({255, 253, 1, 255, 251, 1}) << bytes({255, 252, 1, 255, 254, 1}) << false;
        // DO 0 switches the option on without a reply, and DONT 0 then changes its state, so
        // exactly one WONT 0 goes out.
        QTest::newRow("an option we had: acknowledged off") << 9600u << bytes({255, 253, 0, 255, 254, 0}) << bytes({255, 252, 0}) << false;
        // Option 5 is already off on both sides, so nothing changes and nothing is sent.
        QTest::newRow("refusing what is off: no answer") << 9600u << bytes({255, 252, 5, 255, 254, 5}) << QByteArray() << false;
        // 8N1, no flow control, DTR and RTS on, purge the receive buffer.
        const QByteArray settings = bytes({255, 250, 44, 2, 8, 255, 240, 255, 250, 44, 3, 1, 255, 240, 255, 250, 44, 4, 1, 255, 240,
                                           255, 250, 44, 5, 1, 255, 240, 255, 250, 44, 5, 8, 255, 240, 255, 250, 44, 5, 11, 255, 240,
                                           255, 250, 44, 12, 1, 255, 240});
        QTest::newRow("port control agreed: the settings") << 115200u << bytes({255, 253, 44})
                                                           << bytes({255, 250, 44, 1, 0, 1, 0xc2, 0x00, 255, 240}) + settings << false;
        // 0x1ff is 00 00 01 ff as four bytes. The ff is doubled, or the server would take it for
        // the start of a command.
        QTest::newRow("a rate with 0xff in it is escaped") << 0x1ffu << bytes({255, 253, 44})
                                                           << bytes({255, 250, 44, 1, 0, 0, 1, 255, 255, 255, 240}) + settings << false;
        // The second DO 44 changes nothing, so the port is not set up and purged again.
        QTest::newRow("settings go once") << 9600u << bytes({255, 253, 44, 255, 253, 44})
                                          << bytes({255, 250, 44, 1, 0, 0, 0x25, 0x80, 255, 240}) + settings << false;
        QTest::newRow("port control refused") << 9600u << bytes({255, 254, 44}) << QByteArray() << true;
    }

    void negotiation()
    {
        QFETCH(quint32, rate);
        QFETCH(QByteArray, received);
        QFETCH(QByteArray, reply);
        QFETCH(bool, faulted);
        TelnetComPort telnet(rate);
        // The opening offers are discarded here, so the reply holds only what the received bytes
        // caused.
        telnet.start();
        const Fed fed = feedAll(telnet, {received});
        QCOMPARE(fed.reply, reply);
        QCOMPARE(!telnet.fault().isEmpty(), faulted);
        QVERIFY(fed.samples.isEmpty());
    }

    // The framing goes as SET-DATASIZE, SET-PARITY (1 none, 2 odd, 3 even, 4 mark, 5 space),
    // SET-STOPSIZE and SET-CONTROL (1 none, 2 XON/XOFF, 3 RTS/CTS), between the rate and the
    // raising of DTR and RTS.
    void framingSent_data()
    {
        QTest::addColumn<SerialFraming>("framing");
        QTest::addColumn<QByteArray>("values");  // data size, parity, stop size, flow control
        QTest::newRow("8N1") << SerialFraming{} << bytes({8, 1, 1, 1});
        QTest::newRow("7E1 XON/XOFF") << SerialFraming{7, Parity::Even, 1, FlowControl::XonXoff} << bytes({7, 3, 1, 2});
        QTest::newRow("5O2 RTS/CTS") << SerialFraming{5, Parity::Odd, 2, FlowControl::RtsCts} << bytes({5, 2, 2, 3});
        QTest::newRow("6M1") << SerialFraming{6, Parity::Mark, 1, FlowControl::None} << bytes({6, 4, 1, 1});
        QTest::newRow("8S2") << SerialFraming{8, Parity::Space, 2, FlowControl::None} << bytes({8, 5, 2, 1});
    }

    void framingSent()
    {
        QFETCH(SerialFraming, framing);
        QFETCH(QByteArray, values);
        TelnetComPort telnet(9600, framing);
        telnet.start();
        // The order is part of the check: rate, data size, parity, stop size, flow control, DTR
        // on, RTS on, and the purge last. None of the values is 255, so comPort needs no escaping.
        const QByteArray expected = bytes({255, 250, 44, 1, 0, 0, 0x25, 0x80, 255, 240}) + comPort(2, values[0]) + comPort(3, values[1]) +
                                    comPort(4, values[2]) + comPort(5, values[3]) + comPort(5, 8) + comPort(5, 11) + comPort(12, 1);
        QCOMPARE(feedAll(telnet, {bytes({255, 253, 44})}).reply, expected);
    }

    // Samples never wait for the framing's answers; an answer other than what was asked is
    // told, as the server's framing.
    void framingAnswers_data()
    {
        QTest::addColumn<SerialFraming>("asked");
        QTest::addColumn<QByteArray>("answers");
        QTest::addColumn<bool>("taken");
        QTest::addColumn<QString>("inForce");
        const SerialFraming e71{7, Parity::Even, 1, FlowControl::XonXoff};
        // Until the server answers, the framing asked for counts as the one in force.
        QTest::newRow("none yet") << e71 << QByteArray() << true << "7E1 XON/XOFF";
        QTest::newRow("all as asked") << e71 << comPort(102, 7) + comPort(103, 3) + comPort(104, 1) + comPort(105, 2) << true << "7E1 XON/XOFF";
        // One differing answer replaces just its own field: 7E1 becomes 8E1, with parity, stop
        // bits and flow control as asked.
        QTest::newRow("data size kept at 8") << e71 << comPort(102, 8) << false << "8E1 XON/XOFF";
        QTest::newRow("parity kept off") << e71 << comPort(103, 1) << false << "7N1 XON/XOFF";
        QTest::newRow("no flow control") << e71 << comPort(105, 1) << false << "7E1";
        QTest::newRow("RTS/CTS instead") << SerialFraming{} << comPort(105, 3) << false << "8N1 RTS/CTS";
        QTest::newRow("one and a half stop bits") << SerialFraming{8, Parity::None, 2, FlowControl::None} << comPort(104, 3) << false << "8N1.5";
        // A value outside the known ones shows as a question mark in its field and counts as not
        // taken.
        QTest::newRow("values of no meaning") << SerialFraming{} << comPort(102, 9) + comPort(103, 0) + comPort(104, 7) + comPort(105, 19) << false << "??? ? flow control";
        // DTR on, RTS on and inbound flow off are answered through SET-CONTROL as well.
        QTest::newRow("DTR, RTS and inbound flow are no flow control") << SerialFraming{} << comPort(105, 8) + comPort(105, 11) + comPort(105, 14) << true << "8N1";
        // The answer carries no value byte, so it neither changes the framing nor counts as a
        // refusal.
        QTest::newRow("a short answer counts nothing") << SerialFraming{} << bytes({255, 250, 44, 102, 255, 240}) << true << "8N1";
    }

    void framingAnswers()
    {
        QFETCH(SerialFraming, asked);
        QFETCH(QByteArray, answers);
        QFETCH(bool, taken);
        QFETCH(QString, inForce);
        TelnetComPort telnet(9600, asked);
        telnet.start();
        // The trailing A must come through whatever the framing answers say, as a refused framing
        // does not stop the samples.
        QCOMPARE(feedAll(telnet, {ANSWERED + answers + "A"}).samples, QByteArray("A"));
        QCOMPARE(telnet.framingTaken(), taken);
        QCOMPARE(telnet.framingInForce(), inForce);
    }

    void samples_data()
    {
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QByteArray>("samples");
        // The expected literal is split after \xff because B is a hex digit and would otherwise be
        // read as part of the escape.
        QTest::newRow("IAC IAC is one 0xff sample") << QList<QByteArray>{ANSWERED + "A" + IAC_IAC + "B" + IAC_IAC + IAC_IAC} << QByteArray("A\xff" "B\xff\xff");
        // The first read ends on a lone 0xff, which may be data or a command. It has to wait for
        // the next byte.
        QTest::newRow("IAC IAC split across reads") << QList<QByteArray>{ANSWERED + "A\xff", "\xff" "B"} << QByteArray("A\xff" "B");
        QTest::newRow("a negotiation split across reads") << QList<QByteArray>{ANSWERED + "A\xff", bytes({251}), bytes({1}) + "B"} << QByteArray("AB");
        // These commands have no option byte, so the B right after them must not be swallowed.
        QTest::newRow("two-byte commands are no samples") << QList<QByteArray>{ANSWERED + "A" + bytes({255, 241, 255, 249, 255, 242}) + "B"} << QByteArray("AB");
        // The second notification carries one value of 0xff, sent doubled. Taken singly, its bytes
        // could be confused with the end of the subnegotiation.
        QTest::newRow("notifications between samples") << QList<QByteArray>{ANSWERED + "A" + bytes({255, 250, 44, 106, 0x60, 255, 240, 255, 250, 44, 107, 0xff, 0xff, 255, 240}) + "B"}
                                                       << QByteArray("AB");
        QTest::newRow("data before the rate's answer is words") << QList<QByteArray>{"hello " + ANSWERED + "A"} << QByteArray("A");
        QTest::newRow("data before the purge's answer is dropped") << QList<QByteArray>{RATE_9600 + "held from before" + PURGED + "A"} << QByteArray("A");
        // The closing 255 240 never comes. The 255 251 3 ends the subnegotiation and is handled as
        // a command, so A is data again.
        QTest::newRow("an unfinished subnegotiation ends at a command") << QList<QByteArray>{ANSWERED + bytes({255, 250, 44, 1, 2, 255, 251, 3}) + "A"} << QByteArray("A");
    }

    void samples()
    {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QByteArray, samples);
        TelnetComPort telnet(9600);
        telnet.start();
        QCOMPARE(feedAll(telnet, reads).samples, samples);
        QVERIFY(telnet.flowing());
        QCOMPARE(telnet.rateInForce(), 9600u);
    }

    // Every cut of the stream into two reads, and one byte a read, yields the same samples.
    void splitAnywhere()
    {
        // Here w comes before the rate's answer and becomes words, x comes before the purge's
        // answer and is dropped, and the doubled 0xff is one sample. The notification and the
        // commands add nothing.
        const QByteArray stream = "w" + RATE_9600 + "x" + PURGED + "ab" + IAC_IAC + bytes({255, 250, 44, 107, 255, 255, 0x30, 255, 240}) + "c" +
                                  bytes({255, 253, 1, 255, 241}) + "d";
        const QByteArray expected("ab\xff" "cd");
        // Both ends are included, so one of the two reads may be empty.
        for (int cut = 0; cut <= stream.size(); ++cut) {
            // A new object for each cut, as the answers already seen would otherwise let the next
            // stream's w through as a sample.
            TelnetComPort telnet(9600);
            telnet.start();
            QCOMPARE(feedAll(telnet, {stream.left(cut), stream.mid(cut)}).samples, expected);
        }
        TelnetComPort telnet(9600);
        telnet.start();
        QList<QByteArray> single;
        for (char byte : stream)
            single.append(QByteArray(1, byte));
        QCOMPARE(feedAll(telnet, single).samples, expected);
        QCOMPARE(telnet.words(), QStringLiteral("w"));
    }

    // Four bytes, most significant first, unsigned: 0xffffffff is no -1.
    void rateInForce_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<quint32>("rate");
        QTest::newRow("9600") << RATE_9600 << 9600u;
        // Eight bytes of 255 are four escaped ones, so the rate is 0xffffffff.
        QTest::newRow("0xffffffff, each byte escaped") << bytes({255, 250, 44, 101, 255, 255, 255, 255, 255, 255, 255, 255, 255, 240}) << 4294967295u;
        QTest::newRow("0x80000000") << bytes({255, 250, 44, 101, 0x80, 0, 0, 0, 255, 240}) << 2147483648u;
    }

    void rateInForce()
    {
        QFETCH(QByteArray, answer);
        QFETCH(quint32, rate);
        // The rate asked for differs from every answer in the table, so a match can only come from
        // the server's answer.
        TelnetComPort telnet(115200);
        telnet.start();
        feedAll(telnet, {answer + PURGED});
        QVERIFY(telnet.rateAnswered());
        QCOMPARE(telnet.rateInForce(), rate);
    }

    void serverWords_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QString>("words");
        QTest::newRow("busy port") << QByteArray("Port already in use\r\n") << QStringLiteral("Port already in use");
        QTest::newRow("negotiation around the words") << bytes({255, 253, 44}) + "Device open failure: No such file\r\n" + bytes({255, 251, 3})
                                                      << QStringLiteral("Device open failure: No such file");
        // Each escape sequence is removed whole, including its final letter: ESC c takes the c
        // with it and leaves the space before now.
        QTest::newRow("colour and cursor sequences") << QByteArray("\x1b[1;31mBusy\x1b[0m\x1b[2J\x1b" "c now") << QStringLiteral("Busy now");
        // A title runs to BEL or to ESC and a backslash, and its text is dropped too.
        QTest::newRow("a window title") << QByteArray("\x1b]0;owned\x07" "x \x1b]2;y\x1b\\z") << QStringLiteral("x z");
        // Each run of control or high bytes becomes one space, and one at the end is trimmed. 0x9b
        // does not open a sequence here, so the 31m after it stays as text.
        QTest::newRow("control and high bytes") << QByteArray("a\x07\x08\x9b" "31m\tb\xc3\xa9" "c\x7f") << QStringLiteral("a 31m b c");
        QTest::newRow("at most 200 characters") << QByteArray(5000, 'x') << QString(200, QLatin1Char('x'));
        QTest::newRow("nothing printable") << QByteArray("\r\n\x1b[K\r\n") << QString();
    }

    void serverWords()
    {
        QFETCH(QByteArray, received);
        QFETCH(QString, words);
        TelnetComPort telnet(9600);
        telnet.start();
        const Fed fed = feedAll(telnet, {received});
        QVERIFY(fed.samples.isEmpty());
        QCOMPARE(telnet.words(), words);
    }

    void runawayServer_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::newRow("endless subnegotiation") << bytes({255, 250, 44, 0}) + QByteArray(100000, 'x');
        // Every pair of 0xff is one escaped data byte, so 240 never follows a single 255 and the
        // subnegotiation stays open.
        QTest::newRow("endless escaped subnegotiation") << bytes({255, 250, 44, 0}) + QByteArray(100000, '\xff');
        // 10000 rounds of one DO and one WILL over options 1 to 40, far more requests than the
        // client will answer.
        QByteArray storm;
        for (int i = 0; i < 10000; ++i)
            storm += bytes({255, 253, 1 + i % 40, 255, 251, 1 + i % 40});
        QTest::newRow("option storm") << storm;
    }

    void runawayServer()
    {
        QFETCH(QByteArray, received);
        TelnetComPort telnet(9600);
        telnet.start();
        // The second read shows that the fault lasts: although the rate and purge were answered,
        // the later text gives no samples.
        const Fed fed = feedAll(telnet, {ANSWERED + received, "after"});
        QVERIFY(!telnet.fault().isEmpty());
        QVERIFY(fed.samples.isEmpty());
        // Refusals stop at the bound: 3 bytes each.
        QVERIFY(fed.reply.size() <= 3 * TelnetComPort::MAX_NEGOTIATIONS);
    }
};

KIVREL_TEST_GUILESS_MAIN(TestTelnetComPort)
#include "tst_telnet_com_port.moc"
