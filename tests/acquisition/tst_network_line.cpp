#include <QtTest>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <QTcpServer>
#include <QTcpSocket>
#include <memory>

#include "PortTicks.h"
#include "acquisition/ComPort.h"
#include "acquisition/NetworkLine.h"
#include "acquisition/PortNames.h"
#include "platform/SocketKeepAlive.h"

namespace {

constexpr int kDeadlineMs = 15000;  // generous: the machine may be busy

QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// What ser2net 4.3 sends on connect (its offers, then DO COM-PORT-OPTION), and its answers to
// the purge and the rate 9600, in the order it sends them.
const QByteArray SERVER_OFFERS = bytes({255, 251, 3, 255, 253, 3, 255, 251, 1, 255, 254, 1, 255, 253, 0, 255, 251, 0, 255, 253, 44});
const QByteArray PURGED = bytes({255, 250, 44, 112, 1, 255, 240});
QByteArray rateAnswer(quint32 rate) { return bytes({255, 250, 44, 101, int(rate >> 24), int(rate >> 16 & 255), int(rate >> 8 & 255), int(rate & 255), 255, 240}); }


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

    // Connects port to the test's server as a ser2net would answer at rate, up to the first sample.
    QTcpSocket* negotiate(CComPort& port, quint32 rate)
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
        peer->write(PURGED + rateAnswer(rate));
        return peer;
    }

private slots:
    void cleanup()
    {
        SetPortDevice("COM1", {});
        SetPortBaudRate("COM1", 0);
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

    void rfc2217RateNotTaken()
    {
        serve("rfc2217");
        SetPortBaudRate("COM1", 115200);
        CComPort port;
        QVERIFY(negotiate(port, 9600));
        QVERIFY(tickUntil(port, LineFault::RateNotTaken));
        QCOMPARE(DescribeLine(port.GetLineStatus(0)),
                 QStringLiteral("COM1 (%1): open over RFC 2217, but the server keeps 9600 baud (asked 115200)").arg(m_url));
        port.ClosePort(0);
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

QTEST_GUILESS_MAIN(TestNetworkLine)
#include "tst_network_line.moc"
