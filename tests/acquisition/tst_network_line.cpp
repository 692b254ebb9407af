#include <QtTest>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

#include "Deadline.h"
#include "PortTicks.h"
#include "TelnetBytes.h"
#include "TestMain.h"
#include "acquisition/ComPort.h"
#include "acquisition/NetworkLine.h"
#include "acquisition/PortNames.h"
#include "platform/SocketKeepAlive.h"

namespace {



// What ser2net 4.3 sends on connect (its offers, then DO COM-PORT-OPTION), and its answers to
// the purge and the rate 9600, in the order it sends them.
const QByteArray SERVER_OFFERS = bytes({255, 251, 3, 255, 253, 3, 255, 251, 1, 255, 254, 1, 255, 253, 0, 255, 251, 0, 255, 253, 44});
// The rate's answer, a 0xff in it doubled as telnet escapes it.
QByteArray rateAnswer(quint32 rate)
{
    QByteArray answer = bytes({255, 250, 44, 101});
    for (int shift = 24; shift >= 0; shift -= 8) {
        answer.append(char(rate >> shift & 255));
        if ((rate >> shift & 255) == 255)
            answer.append(char(255));
    }
    return answer + bytes({255, 240});
}


// Ticks until the line's state is fault.
bool tickUntil(CComPort& port, LineFault fault)
{
    unsigned char* data = nullptr;
    QDeadlineTimer deadline(kDeadlineMs);
    while (port.GetLineStatus(0).fault != fault && !deadline.hasExpired()) {
        QTest::qWait(10);
        tick(port, &data);
    }
    return port.GetLineStatus(0).fault == fault;
}

// A line of its own, with deadlines short enough for a test.
std::unique_ptr<NetworkLine> quickLine(const QString& url)
{
    const LineStatus status{LineFault::NotFound, QStringLiteral("COM1"), url, 9600, {}, LineKindOf(url)};
    return std::make_unique<NetworkLine>(status, NetworkLineTimeouts{200, 200});
}

// Reads line until its state is fault, trying again while it is not open but not at the read
// that says it broke (those are counted in broke).
bool readUntil(NetworkLine& line, LineFault fault, int* broke = nullptr)
{
    unsigned char data[CComPort::MAX_READ];
    QDeadlineTimer deadline(kDeadlineMs);
    while (line.status().fault != fault && !deadline.hasExpired()) {
        QTest::qWait(10);
        if (line.read(data, sizeof data) < 0) {
            if (broke)
                ++*broke;
        } else if (!line.isOpen()) {
            line.retry();
        }
    }
    return line.status().fault == fault;
}

// The next connection to server, as the server sees it, while the port ticks as in the program.
QTcpSocket* accepted(QTcpServer& server, CComPort& port)
{
    unsigned char* data = nullptr;
    QDeadlineTimer deadline(kDeadlineMs);
    while (!server.hasPendingConnections() && !deadline.hasExpired()) {
        QTest::qWait(5);
        tick(port, &data);
    }
    return server.nextPendingConnection();
}

// What the client sent, read on the server's side until there are count bytes; the port ticks
// meanwhile (it answers what it reads).
QByteArray sentByClient(QTcpSocket* peer, CComPort& port, int count)
{
    QByteArray got;
    unsigned char* data = nullptr;
    QDeadlineTimer deadline(kDeadlineMs);
    while (got.size() < count && !deadline.hasExpired()) {
        QTest::qWait(5);
        tick(port, &data);
        got += peer->readAll();
    }
    return got;
}

}  // namespace

class TestNetworkLine : public QObject {
    Q_OBJECT

    std::unique_ptr<QTcpServer> m_server;
    QString m_url;

    void serve(const char* scheme)
    {
        m_server = std::make_unique<QTcpServer>();
        QVERIFY(m_server->listen(QHostAddress::LocalHost));
        m_url = QStringLiteral("%1://127.0.0.1:%2").arg(QLatin1String(scheme)).arg(m_server->serverPort());
        SetPortDevice("COM1", m_url);
    }

    // Connects port to the test's server as a ser2net would answer at rate, up to the first
    // sample; the framing's answers, if any, come before the purge's.
    QTcpSocket* negotiate(CComPort& port, quint32 rate, const QByteArray& framingAnswers = {})
    {
        port.OpenPort(0);
        QTcpSocket* peer = accepted(*m_server, port);
        if (!peer)
            return nullptr;
        peer->write(SERVER_OFFERS + "held before the connect");
        // The client's offers (15 bytes), then on DO COM-PORT-OPTION its settings and purge (59).
        const QByteArray sent = sentByClient(peer, port, 15 + 59);
        if (!sent.endsWith(bytes({255, 250, 44, 12, 1, 255, 240})))
            return nullptr;
        peer->write(framingAnswers + PURGED + rateAnswer(rate));
        return peer;
    }

private slots:
    void cleanup()
    {
        SetPortDevice("COM1", {});
        SetPortBaudRate("COM1", 0);
        SetPortFraming("COM1", {});
        m_server.reset();
    }

    void tcpStreamIsTheSamples()
    {
        serve("tcp");
        CComPort port;
        QVERIFY(!port.OpenPort(0));
        QCOMPARE(DescribeLine(port.GetLineStatus(0)), QStringLiteral("COM1 (%1): connecting").arg(m_url));
        QTcpSocket* peer = accepted(*m_server, port);
        QVERIFY(peer);
        const QByteArray stream = bytes({0, 1, 255, 255, 128, 10, 13, 250, 240}) + QByteArray(3000, '\x42');
        peer->write(stream);
        QCOMPARE(readUntil(port, stream.size()), stream);
        QVERIFY(port.HoldsPort(0));
        QCOMPARE(DescribeLine(port.GetLineStatus(0)), QStringLiteral("COM1 (%1): open over TCP").arg(m_url));
        port.ClosePort(0);
    }

    // The server closing is said, retried on the port's clock, and read again once back.
    void serverClosesAndComesBack()
    {
        serve("tcp");
        CComPort port;
        port.OpenPort(0);
        QTcpSocket* peer = accepted(*m_server, port);
        QVERIFY(peer);
        peer->write("before");
        peer->disconnectFromHost();
        QCOMPARE(readUntil(port, 6), QByteArray("before"));
        QVERIFY(tickUntil(port, LineFault::ClosedByServer));
        QCOMPARE(DescribeLine(port.GetLineStatus(0)), QStringLiteral("COM1 (%1): closed by the server").arg(m_url));
        QVERIFY(!port.HoldsPort(0));
        QTcpSocket* again = accepted(*m_server, port);
        QVERIFY(again);
        again->write("after");
        QCOMPARE(readUntil(port, 5), QByteArray("after"));
        QCOMPARE(port.GetLineStatus(0).fault, LineFault::None);
        port.ClosePort(0);
    }

    void unreachable_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("text");
        QTest::newRow("nobody listens") << "tcp://127.0.0.1:%1" << int(LineFault::Refused) << "connection refused";
        QTest::newRow("no such host") << "rfc2217://no-such-host.invalid:2000" << int(LineFault::HostNotFound) << "host name not found";
        QTest::newRow("no port") << "tcp://127.0.0.1" << int(LineFault::BadAddress)
                                 << "not a network address - tcp://HOST:PORT or rfc2217://HOST:PORT";
        QTest::newRow("no host") << "rfc2217://:2000" << int(LineFault::BadAddress)
                                 << "not a network address - tcp://HOST:PORT or rfc2217://HOST:PORT";
    }

    void unreachable()
    {
        QFETCH(QString, url);
        QFETCH(int, fault);
        QFETCH(QString, text);
        if (url.contains(QLatin1String("%1"))) {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            url = url.arg(closed.serverPort());
        }
        SetPortDevice("COM1", url);
        CComPort port;
        QVERIFY(!port.OpenPort(0));
        QVERIFY(tickUntil(port, LineFault(fault)));
        QCOMPARE(DescribeLine(port.GetLineStatus(0)), QStringLiteral("COM1 (%1): %2").arg(url, text));
        port.ClosePort(0);
    }

    void rfc2217Samples()
    {
        serve("rfc2217");
        CComPort port;
        QTcpSocket* peer = negotiate(port, 9600);
        QVERIFY(peer);
        const QByteArray stream = bytes({0, 255, 255, 7, 255, 250, 44, 107, 48, 255, 240, 9, 255, 241, 255, 255});
        peer->write(stream);
        QCOMPARE(readUntil(port, 5), bytes({0, 255, 7, 9, 255}));
        QCOMPARE(DescribeLine(port.GetLineStatus(0)), QStringLiteral("COM1 (%1): open over RFC 2217 at 9600 baud 8N1").arg(m_url));
        port.ClosePort(0);
    }

    // The rate is unsigned: 0xffffffff is no -1.
    void rfc2217RateNotTaken_data()
    {
        QTest::addColumn<qint32>("asked");
        QTest::addColumn<quint32>("kept");
        QTest::addColumn<QString>("text");
        QTest::newRow("9600 for 115200") << 115200 << 9600u << "open over RFC 2217, but the server keeps 9600 baud (asked 115200)";
        QTest::newRow("0xffffffff") << 9600 << 4294967295u << "open over RFC 2217, but the server keeps 4294967295 baud (asked 9600)";
    }

    void rfc2217RateNotTaken()
    {
        QFETCH(qint32, asked);
        QFETCH(quint32, kept);
        QFETCH(QString, text);
        serve("rfc2217");
        SetPortBaudRate("COM1", asked);
        CComPort port;
        QVERIFY(negotiate(port, kept));
        QVERIFY(tickUntil(port, LineFault::RateNotTaken));
        QCOMPARE(DescribeLine(port.GetLineStatus(0)), QStringLiteral("COM1 (%1): %2").arg(m_url, text));
        port.ClosePort(0);
    }

    // The framing is sent; a server keeping another is said as RateNotTaken says the rate.
    void rfc2217Framing_data()
    {
        QTest::addColumn<QByteArray>("answers");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("text");
        // As ser2net answers SET-DATASIZE, SET-PARITY, SET-STOPSIZE and SET-CONTROL.
        QTest::newRow("taken") << bytes({255, 250, 44, 102, 7, 255, 240, 255, 250, 44, 103, 3, 255, 240, 255, 250, 44, 104, 1, 255, 240,
                                         255, 250, 44, 105, 2, 255, 240})
                               << int(LineFault::None) << "open over RFC 2217 at 9600 baud 7E1 XON/XOFF";
        QTest::newRow("kept 8N1") << bytes({255, 250, 44, 102, 8, 255, 240, 255, 250, 44, 103, 1, 255, 240, 255, 250, 44, 105, 1, 255, 240})
                                  << int(LineFault::FramingNotTaken) << "open over RFC 2217, but the server keeps 8N1 (asked 7E1 XON/XOFF)";
    }

    void rfc2217Framing()
    {
        QFETCH(QByteArray, answers);
        QFETCH(int, fault);
        QFETCH(QString, text);
        serve("rfc2217");
        SetPortFraming("COM1", {7, platform::Parity::Even, 1, platform::FlowControl::XonXoff});
        CComPort port;
        QVERIFY(negotiate(port, 9600, answers));
        QVERIFY(tickUntil(port, LineFault(fault)));
        QCOMPARE(DescribeLine(port.GetLineStatus(0)), QStringLiteral("COM1 (%1): %2").arg(m_url, text));
        port.ClosePort(0);
    }

    // A server that takes the connection and never negotiates (a raw TCP port) is said, the
    // reader woken to say it; a late answer still opens the line.
    void rfc2217NoAnswer()
    {
        serve("rfc2217");
        const auto line = quickLine(m_url);
        // Armed again at each wake, as the reader does after its tick: woken once connected,
        // once the deadline passed.
        int woken = 0;
        std::function<void()> wake = [&] {
            ++woken;
            line->wakeOnBytes(wake);
        };
        line->wakeOnBytes(wake);
        QVERIFY(line->open());
        QVERIFY(QTest::qWaitFor([&] { return woken == 2; }, kDeadlineMs));
        QTcpSocket* peer = m_server->nextPendingConnection();
        QVERIFY(peer);
        const QString address = m_url.mid(QStringLiteral("rfc2217://").size());
        QCOMPARE(DescribeLine(line->status()),
                 QStringLiteral("COM1 (%1): connected, but %2 does not answer RFC 2217 - a raw TCP port? (tcp://%2)").arg(m_url, address));
        QVERIFY(line->isOpen());

        peer->write(SERVER_OFFERS);
        QByteArray sent;
        unsigned char data[CComPort::MAX_READ];
        QDeadlineTimer deadline(kDeadlineMs);
        while (!sent.endsWith(bytes({255, 250, 44, 12, 1, 255, 240})) && !deadline.hasExpired()) {
            QTest::qWait(10);
            line->read(data, sizeof data);
            sent += peer->readAll();
        }
        peer->write(PURGED + rateAnswer(9600));
        QVERIFY(readUntil(*line, LineFault::None));
        QCOMPARE(DescribeLine(line->status()), QStringLiteral("COM1 (%1): open over RFC 2217 at 9600 baud 8N1").arg(m_url));
    }

    // A connect nobody answers: a listener whose queue of connections not yet taken is full
    // drops further SYNs, as a host that never answers does. Given up, then tried again as a
    // refused connection is, it connects once there is room.
    void connectNobodyAnswers()
    {
        QTcpServer full;
        full.setListenBacklogSize(0);
        QVERIFY(full.listen(QHostAddress::LocalHost));
        full.pauseAccepting();
        QTcpSocket first;  // fills the queue
        first.connectToHost(QHostAddress::LocalHost, full.serverPort());
        QVERIFY(first.waitForConnected(kDeadlineMs));
        const QString url = QStringLiteral("tcp://127.0.0.1:%1").arg(full.serverPort());
        const auto line = quickLine(url);
        QVERIFY(line->open());
        int broke = 0;
        QVERIFY(readUntil(*line, LineFault::NoAnswer, &broke));
        QCOMPARE(DescribeLine(line->status()), QStringLiteral("COM1 (%1): no answer from 127.0.0.1:%2").arg(url).arg(full.serverPort()));
        QVERIFY(!line->isOpen());
        QCOMPARE(broke, 1);

        full.resumeAccepting();
        QVERIFY(QTest::qWaitFor([&] { return full.hasPendingConnections(); }, kDeadlineMs));
        delete full.nextPendingConnection();
        QVERIFY(readUntil(*line, LineFault::None));
        QVERIFY(line->isOpen());
    }

    // The reader sleeping while the line connects is woken the moment it does, not at the next
    // retry.
    void wakesWhenConnected()
    {
        serve("tcp");
        CComPort port;
        QVERIFY(!port.OpenPort(0));
        int woken = 0;
        port.WakeOnBytes(0, [&woken] { ++woken; });
        QVERIFY(QTest::qWaitFor([&] { return woken == 1; }, kDeadlineMs));
        QVERIFY(port.HoldsPort(0));
        QCOMPARE(DescribeLine(port.GetLineStatus(0)), QStringLiteral("COM1 (%1): open over TCP").arg(m_url));
        port.ClosePort(0);
    }

    // A scheme in any case is a network line, kept in lower case.
    void schemeInAnyCase_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("line");
        QTest::newRow("TCP") << "TCP://host:4000" << "tcp://host:4000";
        QTest::newRow("Rfc2217") << "Rfc2217://Pi.local:2000" << "rfc2217://Pi.local:2000";
        QTest::newRow("tCp, IPv6") << "tCp://[::1]:4000" << "tcp://[::1]:4000";
    }

    void schemeInAnyCase()
    {
        QFETCH(QString, given);
        QFETCH(QString, line);
        QCOMPARE(LineForGivenName(given), line);
    }

    // A busy port or a missing device: the server's words, made printable, in the state line.
    void rfc2217ServerRefuses()
    {
        serve("rfc2217");
        CComPort port;
        port.OpenPort(0);
        QTcpSocket* peer = accepted(*m_server, port);
        QVERIFY(peer);
        peer->write(SERVER_OFFERS + "\x1b[31mPort already in use\x1b[0m\r\n");
        peer->flush();
        peer->disconnectFromHost();
        unsigned char* data = nullptr;
        QVERIFY(tickUntil(port, LineFault::ClosedByServer));
        QCOMPARE(DescribeLine(port.GetLineStatus(0)), QStringLiteral("COM1 (%1): closed by the server: Port already in use").arg(m_url));
        QCOMPARE(tick(port, &data), 0);
        port.ClosePort(0);
    }

    void rfc2217RunawayIsDropped()
    {
        serve("rfc2217");
        CComPort port;
        QTcpSocket* peer = negotiate(port, 9600);
        QVERIFY(peer);
        peer->write(bytes({255, 250, 44, 0}) + QByteArray(1 << 20, 'x'));
        QVERIFY(tickUntil(port, LineFault::ServerFault));
        QCOMPARE(DescribeLine(port.GetLineStatus(0)),
                 QStringLiteral("COM1 (%1): dropped: the server's subnegotiation went on without end").arg(m_url));
        QVERIFY(!port.HoldsPort(0));
        port.ClosePort(0);
    }

    // A quiet line sleeps until the server sends.
    void wakesOnBytes()
    {
        serve("tcp");
        CComPort port;
        port.OpenPort(0);
        QTcpSocket* peer = accepted(*m_server, port);
        QVERIFY(peer);
        QVERIFY(QTest::qWaitFor([&] { return port.HoldsPort(0); }, kDeadlineMs));
        int woken = 0;
        port.WakeOnBytes(0, [&woken] { ++woken; });
        QTest::qWait(50);
        QCOMPARE(woken, 0);
        peer->write("x");
        QVERIFY(QTest::qWaitFor([&] { return woken == 1; }, kDeadlineMs));
        port.ClosePort(0);
    }

    // A peer gone silent is given up after 10 s, then 3 probes 5 s apart: 25 s, within 30.
    void keepAliveWithin30Seconds()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, server.serverPort());
        QVERIFY(socket.waitForConnected(kDeadlineMs));
        QVERIFY(platform::keepAlive(socket.socketDescriptor(), NetworkLine::KEEPALIVE_IDLE_S, NetworkLine::KEEPALIVE_INTERVAL_S, NetworkLine::KEEPALIVE_PROBES));
        const auto option = [&](int level, int name) {
            int value = -1;
            socklen_t size = sizeof value;
            getsockopt(int(socket.socketDescriptor()), level, name, &value, &size);
            return value;
        };
        QCOMPARE(option(SOL_SOCKET, SO_KEEPALIVE), 1);
        QCOMPARE(option(IPPROTO_TCP, TCP_KEEPIDLE), 10);
        QCOMPARE(option(IPPROTO_TCP, TCP_KEEPINTVL), 5);
        QCOMPARE(option(IPPROTO_TCP, TCP_KEEPCNT), 3);
    }

    // Unread, a flood stays with the server and TCP: the line takes no more than its bound.
    void floodIsHeldBack()
    {
        serve("tcp");
        CComPort port;
        port.OpenPort(0);
        QTcpSocket* peer = accepted(*m_server, port);
        QVERIFY(peer);
        constexpr qint64 flood = 64 << 20;
        peer->write(QByteArray(flood, '\x55'));
        QTest::qWait(1000);
        // Loopback buffers take a few megabytes at most; the rest waits in the server.
        QVERIFY2(peer->bytesToWrite() > flood / 2, QByteArray::number(peer->bytesToWrite()));
        QCOMPARE(readUntil(port, 4096), QByteArray(4096, '\x55'));
        port.ClosePort(0);
    }
};

KIVREL_TEST_GUILESS_MAIN(TestNetworkLine)
#include "tst_network_line.moc"
