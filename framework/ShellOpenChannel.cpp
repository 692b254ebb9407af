#include "framework/ShellOpenChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray kAccepted = QByteArrayLiteral("ok\n");
constexpr qint64 MAX_REQUEST = 16 * 1024;  // a path, percent-encoded, and then some

// Whether the process at the other end of the socket runs as this user.
bool peerIsThisUser(const QLocalSocket& socket)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 &&
        credentials.uid == getuid();
}

}  // namespace

QString AfxShellOpenChannelName(const QString& settingsFile)
{
    // Qt makes the runtime folder private to the user (mode 0700) or reports none.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    const QByteArray digest = QCryptographicHash::hash(settingsFile.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QDir(runtime).filePath(QStringLiteral("kivrel-%1").arg(QString::fromLatin1(digest)));
}

CShellOpenChannel::CShellOpenChannel(const QString& name) : m_name(name) {}

CShellOpenChannel::~CShellOpenChannel() = default;

bool CShellOpenChannel::Listen(std::function<void(const QString&)> onOpen)
{
    if (m_name.isEmpty())
        return false;
    m_server = std::make_unique<QLocalServer>();
    // No socket options: the folder is private already, and a plain bind fails when the name is
    // taken, so of several starts at once exactly one becomes the listener.
    if (!m_server->listen(m_name)) {
        if (m_server->serverError() != QAbstractSocket::AddressInUseError)
            return false;
        // A socket left behind by an instance that is gone: answer in its place.
        QLocalSocket probe;
        probe.connectToServer(m_name);
        if (probe.waitForConnected(200))
            return false;  // another instance answers
        QLocalServer::removeServer(m_name);
        if (!m_server->listen(m_name))
            return false;
    }
    QLocalServer* server = m_server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, onOpen] {
        while (QLocalSocket* socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!peerIsThisUser(*socket)) {
                socket->abort();
                continue;
            }
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [server, socket, onOpen] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > MAX_REQUEST)
                        socket->abort();
                    return;
                }
                const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(socket->readLine().trimmed()));
                if (!QDir::isAbsolutePath(path) || path.contains(QChar(0))) {
                    socket->abort();
                    return;
                }
                socket->write(kAccepted);
                socket->flush();
                // Reply first: the sender need not wait for a message box of ours.
                QTimer::singleShot(0, server, [onOpen, path] { onOpen(path); });
            });
        }
    });
    return true;
}

bool CShellOpenChannel::Forward(const QString& name, const QString& path, int timeoutMs)
{
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs) || !peerIsThisUser(socket))
        return false;
    socket.write(path.toUtf8().toPercentEncoding() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray reply;
    while (!reply.endsWith('\n') && reply.size() <= kAccepted.size() && socket.waitForReadyRead(timeoutMs))
        reply += socket.readAll();
    return reply == kAccepted;
}
