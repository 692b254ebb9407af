// The real program on lines over the network: a real ser2net serving a pseudo-terminal over
// RFC 2217, and a raw TCP server of the test's own.

#include <QtTest>

#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include "E2eHarness.h"

using namespace e2e;

namespace {

// Every value a sample can take, 0xff (the telnet escape) among them, and a level run so the
// trace is easy to read.
QByteArray everyValue()
{
    QByteArray bytes;
    for (int v = 0; v < 256; ++v)
        bytes.append(char(v));
    // With the 0xff the loop ends on, the run is 21 samples long and the whole array 276 bytes.
    // Over telnet each 0xff travels doubled, so a missed unescape would lengthen the run.
    bytes.append(20, '\xff');
    return bytes;
}

// A port nobody listens on now.
quint16 freePort()
{
    QTcpServer probe;
    // Listening without a port number lets the system choose one. The probe closes on return,
    // which leaves the port for ser2net to bind; 0 means that listening failed.
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

bool accepts(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    const bool connected = socket.waitForConnected(200);
    socket.abort();
    return connected;
}

// ser2net serving the test's pseudo-terminal over RFC 2217, from a configuration of the test's own.
class Ser2net {
public:
    // The configuration is complete on disk once the constructor returns, because the QFile closes
    // at its end; start() depends on that.
    Ser2net(const QString& device, quint16 port) : m_port(port)
    {
        QFile config(m_dir.filePath(QStringLiteral("ser2net.yaml")));
        if (config.open(QIODevice::WriteOnly))
            config.write(QStringLiteral("connection: &c\n  accepter: telnet(rfc2217),tcp,%1\n  connector: serialdev,%2,9600n81,local\n")
                             .arg(port)
                             .arg(device)
                             .toUtf8());
    }
    // The process is ended here, before the members go and the temporary directory with its
    // configuration is removed.
    ~Ser2net() { stop(); }

    bool start()
    {
        m_process.setChildProcessModifier(DieWithParent);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(program(), {QStringLiteral("-n"), QStringLiteral("-c"), m_dir.filePath(QStringLiteral("ser2net.yaml")), QStringLiteral("-d")});
        // A started process may not be listening yet, so the port is tried until a connection
        // succeeds.
        return m_process.waitForStarted() && waitFor([this] { return accepts(m_port); });
    }
    void stop()
    {
        endProcess(m_process);
    }
    static QString program()
    {
        const QString found = QStandardPaths::findExecutable(QStringLiteral("ser2net"));
        // The PATH of an ordinary user often lacks /usr/sbin, so it is searched second.
        return found.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("ser2net"), {QStringLiteral("/usr/sbin")}) : found;
    }

private:
    QTemporaryDir m_dir;
    quint16 m_port;
    QProcess m_process;
};

}  // namespace

class TestE2eNetwork : public ProgramTest {
    Q_OBJECT

    void startOn(const QString& url) { startShowing({QStringLiteral("--port=%1").arg(url)}); }

    // Counts whole lines in all the output so far. A state that comes back needs times = 2, as its
    // first line is still there.
    bool said(const QString& line, int times = 1) const { return m_kivrel->output().count(QStringLiteral("kivrel: %1\n").arg(line)) >= times; }

private slots:
    // Every byte drawn exact through a real ser2net; the server stopped is said and waited out,
    // started again the trace goes on.
    void throughSer2net()
    {
        if (Ser2net::program().isEmpty())
            QSKIP("ser2net is not installed (tools/install-deps.sh --tests installs it)");
        const quint16 port = freePort();
        QVERIFY(port);
        const QString url = QStringLiteral("rfc2217://127.0.0.1:%1").arg(port);
        auto server = std::make_unique<Ser2net>(QString::fromStdString(m_pty->slavePath()), port);
        QVERIFY(server->start());
        startOn(url);
        if (QTest::currentTestFailed())
            return;
        const QString open = QStringLiteral("COM1 (%1): open over RFC 2217 at 9600 baud 8N1").arg(url);
        QVERIFY2(waitFor([&] { return said(open); }), qPrintable(m_kivrel->output()));

        const QByteArray first = everyValue();
        QVERIFY(m_pty->write(first.constData(), size_t(first.size())));
        QString mismatch = waitForTrace(m_view, ringAfter(emptyRing(), first), QStringLiteral("e2e-network-ser2net"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));

        server->stop();
        QVERIFY2(waitFor([&] { return said(QStringLiteral("COM1 (%1): closed by the server").arg(url)); }), qPrintable(m_kivrel->output()));
        QVERIFY(m_kivrel->process().state() == QProcess::Running);

        // The same port again, since the program knows only the URL it was started with. The
        // assignment destroys the old server, whose destructor calls stop() a second time.
        server = std::make_unique<Ser2net>(QString::fromStdString(m_pty->slavePath()), port);
        QElapsedTimer resumed;
        resumed.start();
        QVERIFY(server->start());
        QVERIFY2(waitFor([&] { return said(open, 2); }), qPrintable(m_kivrel->output()));
        // The 40 level samples mark the join. The expected ring holds 276 + 316 = 592 bytes, so a
        // trace that began anew after the reconnection would not match.
        const QByteArray second = QByteArray(40, '\x80') + everyValue();
        QVERIFY(m_pty->write(second.constData(), size_t(second.size())));
        mismatch = waitForTrace(m_view, ringAfter(emptyRing(), first + second), QStringLiteral("e2e-network-ser2net-again"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        qInfo("ser2net started again: the trace went on %lld ms later", static_cast<long long>(resumed.elapsed()));
    }

    // Here the test is the server and the pseudo-terminal is not used: the bytes go out with no
    // telnet layer, so 0xff needs no escape.
    void rawTcp()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        const QString url = QStringLiteral("tcp://127.0.0.1:%1").arg(server.serverPort());
        startOn(url);
        if (QTest::currentTestFailed())
            return;
        // The connection may already have been accepted while startOn() handled events;
        // waitForNewConnection() alone would then wait for another one.
        QVERIFY2(waitFor([&] { return server.hasPendingConnections() || server.waitForNewConnection(10); }), qPrintable(m_kivrel->output()));
        // The socket is a child of the server and is deleted with it.
        QTcpSocket* peer = server.nextPendingConnection();
        QVERIFY(peer);
        const QByteArray bytes = everyValue();
        peer->write(bytes);
        // write() only fills the socket's buffer; this pushes the bytes out without waiting for
        // the event loop.
        QVERIFY(peer->waitForBytesWritten());
        QVERIFY2(waitFor([&] { return said(QStringLiteral("COM1 (%1): open over TCP").arg(url)); }), qPrintable(m_kivrel->output()));
        const QString mismatch = waitForTrace(m_view, ringAfter(emptyRing(), bytes), QStringLiteral("e2e-network-tcp"));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
};

KIVREL_E2E_MAIN(TestE2eNetwork)
#include "tst_e2e_network.moc"
