/*
 * Passes a file name from one start of the program to an instance already running, over a local
 * socket. Forward connects, sends one percent-encoded line and waits for "ok"; on the other side
 * the listener hands each connection to Serve, which checks the sender, reads the line, replies
 * and only then calls onOpen from the event loop. Both sides must use the same name, and an empty
 * one makes Listen and Forward fail at once.
 */
#include "framework/ShellOpenChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

#include "framework/FileNames.h"
#include "framework/LocalListener.h"

namespace {

const QByteArray kAccepted = QByteArrayLiteral("ok\n");
constexpr qint64 MAX_REQUEST = 16 * 1024;  // a path, percent-encoded, and then some
constexpr int REQUEST_DEADLINE_MS = 2000;
constexpr int MAX_CONNECTIONS = 32;

// Whether the process at the other end of the connection runs as this user.
bool peerIsThisUser(qintptr fd)
{
    // The kernel fills in the credentials, so the peer cannot state a user of its choice.
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == getuid();
}

}  // namespace

QString AfxShellOpenChannelName(const QString& settingsFile)
{
    // Qt makes the runtime folder private to the user (mode 0700) or reports none.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    // Twelve hex digits keep the socket's path short and free of characters from the settings
    // path.
    const QByteArray digest = QCryptographicHash::hash(settingsFile.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QDir(runtime).filePath(QStringLiteral("kivrel-%1").arg(QString::fromLatin1(digest)));
}

CShellOpenChannel::CShellOpenChannel(const QString& name) : m_name(name) {}

// Members go in reverse order: the listener first, so no new connection reaches Serve once
// m_connections is gone.
CShellOpenChannel::~CShellOpenChannel() = default;

bool CShellOpenChannel::Listen(std::function<void(const QString&)> onOpen)
{
    if (m_name.isEmpty() || m_listener)
        return false;
    m_onOpen = std::move(onOpen);
    // Must exist before listening starts, since Serve counts and parents its sockets there.
    m_connections = std::make_unique<QObject>();
    m_listener = std::make_unique<CLocalListener>();
    if (!m_listener->Listen(m_name, [this](int fd) { Serve(fd); })) {
        m_listener.reset();
        return false;
    }
    return true;
}

void CShellOpenChannel::Serve(int fd)
{
    if (m_connections->children().size() >= MAX_CONNECTIONS || !peerIsThisUser(fd)) {
        ::close(fd);
        return;
    }
    auto* socket = new QLocalSocket(m_connections.get());
    if (!socket->setSocketDescriptor(fd)) {
        ::close(fd);
        delete socket;
        return;
    }
    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // The timer is bound to the socket and lapses with it, so a connection that ended earlier is
    // not touched.
    QTimer::singleShot(REQUEST_DEADLINE_MS, socket, drop);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, drop] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > MAX_REQUEST)
                drop();
            return;
        }
        // Trimming comes before decoding: it takes off the line feed, while a space that belongs
        // to the name is still "%20" and survives.
        const QString path = AfxDecodeFileName(QByteArray::fromPercentEncoding(socket->readLine().trimmed()));
        if (!QDir::isAbsolutePath(path) || path.contains(QChar(0))) {
            drop();
            return;
        }
        socket->write(kAccepted);
        socket->disconnectFromServer();
        // Reply first: the sender need not wait for a message box of ours.
        QTimer::singleShot(0, m_connections.get(), [onOpen = m_onOpen, path] { onOpen(path); });
    });
}

bool CShellOpenChannel::Forward(const QString& name, const QString& path, int timeoutMs)
{
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs) || !peerIsThisUser(socket.socketDescriptor()))
        return false;
    socket.write(AfxEncodeFileName(path).toPercentEncoding() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray reply;
    // The reply may come in pieces, such as "o" and then "k\n". Each wait has the full timeout, so
    // the whole call can last longer than timeoutMs.
    while (!reply.endsWith('\n') && reply.size() <= kAccepted.size() && socket.waitForReadyRead(timeoutMs))
        reply += socket.readAll();
    return reply == kAccepted;
}
