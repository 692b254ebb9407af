#include "acquisition/NetworkLine.h"

#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

#include "platform/SocketKeepAlive.h"

NetworkLine::NetworkLine(LineStatus status, NetworkLineTimeouts timeouts) : Line(std::move(status)), m_timeouts(timeouts) {}

NetworkLine::~NetworkLine()
{
    if (m_socket) {
        m_socket->disconnect();
        m_socket->abort();
    }
}

bool NetworkLine::open()
{
    const QUrl url(m_status.device);
    const int port = url.port();
    if (!url.isValid() || url.host().isEmpty() || port < 1 || !(url.path().isEmpty() || url.path() == QLatin1String("/"))) {
        m_status.fault = LineFault::BadAddress;
        return false;
    }
    m_host = url.host();
    m_port = quint16(port);
    m_socket = std::make_unique<QTcpSocket>();
    m_socket->setReadBufferSize(READ_BUFFER);
    QObject::connect(m_socket.get(), &QTcpSocket::connected, m_socket.get(), [this] { connected(); });
    QObject::connect(m_socket.get(), &QTcpSocket::errorOccurred, m_socket.get(), [this](QAbstractSocket::SocketError error) { failed(error); });
    QObject::connect(m_socket.get(), &QTcpSocket::disconnected, m_socket.get(), [this] { disconnected(); });
    QObject::connect(m_socket.get(), &QTcpSocket::readyRead, m_socket.get(), [this] { wake(); });
    m_deadline = std::make_unique<QTimer>();
    m_deadline->setSingleShot(true);
    QObject::connect(m_deadline.get(), &QTimer::timeout, m_deadline.get(), [this] { deadlinePassed(); });
    m_status.fault = LineFault::Connecting;
    connectToServer();
    return true;
}

void NetworkLine::connectToServer()
{
    m_telnet.reset();
    m_broke = false;
    m_dropping = false;
    // The host name is looked up in the background; connected() or failed() follows, or the
    // deadline passes first.
    m_deadline->start(m_timeouts.connectMs);
    m_socket->connectToHost(m_host, m_port);
}

void NetworkLine::retry()
{
    if (m_socket && m_socket->state() == QAbstractSocket::UnconnectedState)
        connectToServer();
}

void NetworkLine::close()
{
    if (!m_socket)
        return;
    m_dropping = true;
    m_deadline->stop();
    m_socket->abort();
    m_left.clear();
}

bool NetworkLine::isOpen() const { return (m_socket && m_socket->state() == QAbstractSocket::ConnectedState) || !m_left.isEmpty(); }

void NetworkLine::connected()
{
    m_deadline->stop();
    platform::keepAlive(m_socket->socketDescriptor(), KEEPALIVE_IDLE_S, KEEPALIVE_INTERVAL_S, KEEPALIVE_PROBES);
    if (m_status.kind == LineKind::Tcp) {
        m_status.fault = LineFault::None;
        m_status.detail.clear();
    } else {
        // Open once the server answers the rate and the purge; until then the last state
        // stands, so that a server that keeps refusing does not flicker between two states.
        m_telnet.emplace(quint32(m_status.baudRate), m_status.framing);
        m_socket->write(m_telnet->start());
        m_deadline->start(m_timeouts.answerMs);
    }
    // The reader takes the line now rather than at its next retry.
    wake();
}

void NetworkLine::deadlinePassed()
{
    const QAbstractSocket::SocketState state = m_socket->state();
    if (state == QAbstractSocket::HostLookupState || state == QAbstractSocket::ConnectingState) {
        // Nobody answered (a dropped SYN): tried again on the retry clock, as a refusal is.
        m_dropping = true;
        m_socket->abort();
        m_status.fault = LineFault::NoAnswer;
        m_status.detail.clear();
        m_broke = true;
        wake();
    } else if (state == QAbstractSocket::ConnectedState && m_telnet && !m_telnet->flowing()) {
        // Said, and still waited for: a slow server's late answer opens the line.
        m_status.fault = LineFault::NoRfc2217;
        m_status.detail.clear();
        wake();
    }
}

void NetworkLine::failed(QAbstractSocket::SocketError error)
{
    if (error != QAbstractSocket::RemoteHostClosedError)
        m_deadline->stop();
    switch (error) {
    case QAbstractSocket::RemoteHostClosedError:
        return;  // disconnected() tells it
    case QAbstractSocket::ConnectionRefusedError:
        m_status.fault = LineFault::Refused;
        break;
    case QAbstractSocket::HostNotFoundError:
        m_status.fault = LineFault::HostNotFound;
        break;
    default:
        if (m_dropping)
            return;
        m_status.fault = LineFault::NetworkFailed;
        m_status.detail = m_socket->errorString();
        break;
    }
    m_broke = true;
    wake();
}

void NetworkLine::disconnected()
{
    m_deadline->stop();
    if (m_dropping)
        return;
    // What came before the end is read still, and with the protocol it holds the server's
    // reason for closing.
    take(m_socket->readAll(), m_left);
    if (m_socket->error() == QAbstractSocket::RemoteHostClosedError && m_status.fault != LineFault::ServerFault) {
        m_status.fault = LineFault::ClosedByServer;
        m_status.detail = m_telnet && !m_telnet->rateAnswered() ? m_telnet->words() : QString();
    }
    m_broke = true;
    wake();
}

void NetworkLine::take(const QByteArray& raw, QByteArray& samples)
{
    if (!m_telnet) {
        samples.append(raw);
        return;
    }
    m_reply.resize(0);
    m_telnet->feed(raw.constData(), raw.size(), samples, m_reply);
    if (!m_telnet->fault().isEmpty()) {
        m_status.fault = LineFault::ServerFault;
        m_status.detail = m_telnet->fault();
        m_dropping = true;
        m_socket->abort();
        m_broke = true;
        return;
    }
    if (!m_reply.isEmpty() && m_socket->state() == QAbstractSocket::ConnectedState)
        m_socket->write(m_reply);
    if (!m_telnet->flowing())
        return;
    // Open; a rate or framing the server keeps instead of ours is said, the rate first.
    m_deadline->stop();
    m_status.rateInForce = m_telnet->rateInForce();
    m_status.detail.clear();
    if (m_status.rateInForce != quint32(m_status.baudRate)) {
        m_status.fault = LineFault::RateNotTaken;
    } else if (!m_telnet->framingTaken()) {
        m_status.fault = LineFault::FramingNotTaken;
        m_status.detail = m_telnet->framingInForce();
    } else {
        m_status.fault = LineFault::None;
    }
}

qint64 NetworkLine::read(unsigned char* data, qint64 maxSize)
{
    qint64 n = qMin<qint64>(maxSize, m_left.size());
    std::copy_n(m_left.constData(), n, data);
    m_left.remove(0, n);
    // The protocol yields no more samples than bytes it takes, so a read of what room is left
    // always fits.
    while (n < maxSize && m_socket && m_socket->state() == QAbstractSocket::ConnectedState && m_socket->bytesAvailable() > 0) {
        m_raw.resize(maxSize - n);
        const qint64 got = m_socket->read(m_raw.data(), maxSize - n);
        if (got <= 0)
            break;
        m_raw.resize(got);
        QByteArray samples;
        take(m_raw, samples);
        std::copy_n(samples.constData(), samples.size(), data + n);
        n += samples.size();
    }
    if (n == 0 && m_broke && m_left.isEmpty()) {
        m_broke = false;
        return -1;
    }
    return n;
}

void NetworkLine::wakeOnBytes(std::function<void()> wake)
{
    m_wake = std::move(wake);
    // readyRead comes once per arrival: bytes already held, or an end not yet read, wake at once.
    const bool pending = m_socket && (m_socket->bytesAvailable() > 0 || !m_left.isEmpty() || m_broke);
    if (m_wake && pending)
        QMetaObject::invokeMethod(m_socket.get(), [this] { this->wake(); }, Qt::QueuedConnection);
}

void NetworkLine::wake()
{
    if (!m_wake)
        return;
    const std::function<void()> wake = std::move(m_wake);
    m_wake = {};
    wake();
}
