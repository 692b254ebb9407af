#include "framework/ShellOpenChannel.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <unistd.h>

namespace {
const QByteArray kAccepted = QByteArrayLiteral("ok\n");
}

QString AfxShellOpenChannelName(const QString& settingsFile)
{
    const QByteArray digest = QCryptographicHash::hash(settingsFile.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("kivrel-%1-%2").arg(getuid()).arg(QString::fromLatin1(digest));
}

CShellOpenChannel::CShellOpenChannel(const QString& name) : m_name(name) {}

CShellOpenChannel::~CShellOpenChannel() = default;

bool CShellOpenChannel::Listen(std::function<void(const QString&)> onOpen)
{
    m_server = std::make_unique<QLocalServer>();
    // Only this user may hand us files.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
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
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [server, socket, onOpen] {
                if (!socket->canReadLine())
                    return;
                const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(socket->readLine().trimmed()));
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
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(path.toUtf8().toPercentEncoding() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray reply;
    while (!reply.endsWith('\n') && socket.waitForReadyRead(timeoutMs))
        reply += socket.readAll();
    return reply == kAccepted;
}
