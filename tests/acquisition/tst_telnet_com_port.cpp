#include <QtTest>

#include "acquisition/TelnetComPort.h"

namespace {

// Telnet and com-port bytes, written out as RFC 854 and RFC 2217 number them.
const QByteArray IAC_IAC("\xff\xff", 2);
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}
// The server's answers that let samples flow: the rate 9600 (0x2580) and the purge.
const QByteArray RATE_9600 = bytes({255, 250, 44, 101, 0, 0, 0x25, 0x80, 255, 240});
const QByteArray PURGED = bytes({255, 250, 44, 112, 1, 255, 240});
const QByteArray ANSWERED = RATE_9600 + PURGED;

struct Fed {
    QByteArray samples;
    QByteArray reply;
};

Fed feedAll(TelnetComPort& telnet, const QList<QByteArray>& reads)
{
    Fed fed;
    for (const QByteArray& read : reads)
        telnet.feed(read.constData(), read.size(), fed.samples, fed.reply);
    return fed;
}

}  // namespace

class TestTelnetComPort : public QObject {
    Q_OBJECT

private slots:
    void opening()
    {
        TelnetComPort telnet(9600);
        // WILL BINARY, WILL SGA, WILL COM-PORT-OPTION, DO BINARY, DO SGA.
        QCOMPARE(telnet.start(), bytes({255, 251, 0, 255, 251, 3, 255, 251, 44, 255, 253, 0, 255, 253, 3}));
    }

    void negotiation_data()
    {
        QTest::addColumn<qint32>("rate");
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("faulted");
        QTest::newRow("agreed to what we offered: no answer") << 9600 << bytes({255, 253, 0, 255, 251, 0, 255, 251, 3}) << QByteArray() << false;
        QTest::newRow("echo asked and offered: refused") << 9600 << bytes({255, 253, 1, 255, 251, 1}) << bytes({255, 252, 1, 255, 254, 1}) << false;
        QTest::newRow("an option we had: acknowledged off") << 9600 << bytes({255, 253, 0, 255, 254, 0}) << bytes({255, 252, 0}) << false;
        QTest::newRow("refusing what is off: no answer") << 9600 << bytes({255, 252, 5, 255, 254, 5}) << QByteArray() << false;
        // 8N1, no flow control, DTR and RTS on, purge the receive buffer.
        const QByteArray settings = bytes({255, 250, 44, 2, 8, 255, 240, 255, 250, 44, 3, 1, 255, 240, 255, 250, 44, 4, 1, 255, 240,
                                           255, 250, 44, 5, 1, 255, 240, 255, 250, 44, 5, 8, 255, 240, 255, 250, 44, 5, 11, 255, 240,
                                           255, 250, 44, 12, 1, 255, 240});
        QTest::newRow("port control agreed: the settings") << 115200 << bytes({255, 253, 44})
                                                           << bytes({255, 250, 44, 1, 0, 1, 0xc2, 0x00, 255, 240}) + settings << false;
        QTest::newRow("a rate with 0xff in it is escaped") << 0x1ff << bytes({255, 253, 44})
                                                           << bytes({255, 250, 44, 1, 0, 0, 1, 255, 255, 255, 240}) + settings << false;
        QTest::newRow("settings go once") << 9600 << bytes({255, 253, 44, 255, 253, 44})
                                          << bytes({255, 250, 44, 1, 0, 0, 0x25, 0x80, 255, 240}) + settings << false;
        QTest::newRow("port control refused") << 9600 << bytes({255, 254, 44}) << QByteArray() << true;
    }

    void negotiation()
    {
        QFETCH(qint32, rate);
        QFETCH(QByteArray, received);
        QFETCH(QByteArray, reply);
        QFETCH(bool, faulted);
        TelnetComPort telnet(rate);
        telnet.start();
        const Fed fed = feedAll(telnet, {received});
        QCOMPARE(fed.reply, reply);
        QCOMPARE(!telnet.fault().isEmpty(), faulted);
        QVERIFY(fed.samples.isEmpty());
    }

    void samples_data()
    {
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QByteArray>("samples");
        QTest::newRow("IAC IAC is one 0xff sample") << QList<QByteArray>{ANSWERED + "A" + IAC_IAC + "B" + IAC_IAC + IAC_IAC} << QByteArray("A\xff" "B\xff\xff");
        QTest::newRow("IAC IAC split across reads") << QList<QByteArray>{ANSWERED + "A\xff", "\xff" "B"} << QByteArray("A\xff" "B");
        QTest::newRow("a negotiation split across reads") << QList<QByteArray>{ANSWERED + "A\xff", bytes({251}), bytes({1}) + "B"} << QByteArray("AB");
        QTest::newRow("two-byte commands are no samples") << QList<QByteArray>{ANSWERED + "A" + bytes({255, 241, 255, 249, 255, 242}) + "B"} << QByteArray("AB");
        QTest::newRow("notifications between samples") << QList<QByteArray>{ANSWERED + "A" + bytes({255, 250, 44, 106, 0x60, 255, 240, 255, 250, 44, 107, 0xff, 0xff, 255, 240}) + "B"}
                                                       << QByteArray("AB");
        QTest::newRow("data before the rate's answer is words") << QList<QByteArray>{"hello " + ANSWERED + "A"} << QByteArray("A");
        QTest::newRow("data before the purge's answer is dropped") << QList<QByteArray>{RATE_9600 + "held from before" + PURGED + "A"} << QByteArray("A");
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
        QCOMPARE(telnet.rateInForce(), 9600);
    }

    // Every cut of the stream into two reads, and one byte a read, yields the same samples.
    void splitAnywhere()
    {
        const QByteArray stream = "w" + RATE_9600 + "x" + PURGED + "ab" + IAC_IAC + bytes({255, 250, 44, 107, 255, 255, 0x30, 255, 240}) + "c" +
                                  bytes({255, 253, 1, 255, 241}) + "d";
        const QByteArray expected("ab\xff" "cd");
        for (int cut = 0; cut <= stream.size(); ++cut) {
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

    void rateInForce()
    {
        TelnetComPort telnet(115200);
        telnet.start();
        feedAll(telnet, {ANSWERED});
        QVERIFY(telnet.rateAnswered());
        QCOMPARE(telnet.rateInForce(), 9600);
    }

    void serverWords_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QString>("words");
        QTest::newRow("busy port") << QByteArray("Port already in use\r\n") << QStringLiteral("Port already in use");
        QTest::newRow("negotiation around the words") << bytes({255, 253, 44}) + "Device open failure: No such file\r\n" + bytes({255, 251, 3})
                                                      << QStringLiteral("Device open failure: No such file");
        QTest::newRow("colour and cursor sequences") << QByteArray("\x1b[1;31mBusy\x1b[0m\x1b[2J\x1b" "c now") << QStringLiteral("Busy now");
        QTest::newRow("a window title") << QByteArray("\x1b]0;owned\x07" "x \x1b]2;y\x1b\\z") << QStringLiteral("x z");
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
        QTest::newRow("endless escaped subnegotiation") << bytes({255, 250, 44, 0}) + QByteArray(100000, '\xff');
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
        const Fed fed = feedAll(telnet, {ANSWERED + received, "after"});
        QVERIFY(!telnet.fault().isEmpty());
        QVERIFY(fed.samples.isEmpty());
        // Refusals stop at the bound: 3 bytes each.
        QVERIFY(fed.reply.size() <= 3 * TelnetComPort::MAX_NEGOTIATIONS);
    }
};

QTEST_GUILESS_MAIN(TestTelnetComPort)
#include "tst_telnet_com_port.moc"
