/*
 * Passes one file path from a newly started process to an instance that is already running, over a
 * local socket and as a single percent-encoded line. The receiver's listen() hands each accepted
 * descriptor to serve(), which answers "ok" and then calls the owner's handler from the event
 * loop. The sender's forward() blocks instead and needs no event loop. Both ends must build the
 * socket name from the same program name and settings path.
 */
#include "platform/ShellOpenChannel.h"

#include <QCryptographicHash>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QTimer>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/FileNames.h"
#include "platform/LocalListener.h"

namespace platform {

namespace {

const QByteArray kAccepted = QByteArrayLiteral("ok\n");
constexpr qint64 MAX_REQUEST = 16 * 1024;  // a path, percent-encoded, and then some
constexpr int REQUEST_DEADLINE_MS = 2000;
constexpr int MAX_CONNECTIONS = 32;

// Whether the process at the other end of the connection runs as this user.
bool peerIsThisUser(qintptr fd)
{
    ucred credentials{};
    socklen_t size = sizeof credentials;
    return getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &credentials, &size) == 0 && credentials.uid == getuid();
}

}  // namespace

QString shellOpenChannelName(const QString& programName, const QString& settingsFile)
{
    // Qt makes the runtime folder private to the user (mode 0700) or reports none.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    // The text is hashed as given, so two spellings of one settings file make two channels. Twelve
    // hex digits keep the socket's path short however long the settings path is.
    const QByteArray digest = QCryptographicHash::hash(settingsFile.toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
    return QDir(runtime).filePath(QStringLiteral("%1-%2").arg(programName, QString::fromLatin1(digest)));
}

ShellOpenChannel::ShellOpenChannel(const QString& name) : m_name(name) {}

// Defined here because unique_ptr needs the complete LocalListener to delete it.
ShellOpenChannel::~ShellOpenChannel() = default;

bool ShellOpenChannel::listen(std::function<void(const QString&)> onOpen)
{
    if (m_name.isEmpty() || m_listener)
        return false;
    m_onOpen = std::move(onOpen);
    m_connections = std::make_unique<QObject>();
    m_listener = std::make_unique<LocalListener>();
    if (!m_listener->listen(m_name, [this](int fd) { serve(fd); })) {
        // A listener left in place would make every later listen() fail at the check above.
        m_listener.reset();
        return false;
    }
    return true;
}

void ShellOpenChannel::serve(int fd)
{
    if (m_connections->children().size() >= MAX_CONNECTIONS || !peerIsThisUser(fd)) {
        ::close(fd);
        return;
    }
    auto* socket = new QLocalSocket(m_connections.get());
    // Until this succeeds the descriptor is not the socket's, so the failure path closes it by
    // hand.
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
    // Counted from the accept, so a request trickling in gains no time; the timer lapses if the
    // socket is deleted first.
    QTimer::singleShot(REQUEST_DEADLINE_MS, socket, drop);
    QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket, drop] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > MAX_REQUEST)
                drop();
            return;
        }
        // Trimming comes before decoding, so only the line feed goes: a name ending in a space
        // arrives as "%20" and keeps it.
        const QString path = decodeFileName(QByteArray::fromPercentEncoding(socket->readLine().trimmed()));
        if (!QDir::isAbsolutePath(path) || path.contains(QChar(0))) {
            drop();
            return;
        }
        socket->write(kAccepted);
        // Closes only after the pending reply is written. The handler call below holds its own
        // copies, as the socket may be gone by then.
        socket->disconnectFromServer();
        // Reply first: the sender need not wait for a message box of ours.
        QTimer::singleShot(0, m_connections.get(), [onOpen = m_onOpen, path] { onOpen(path); });
    });
}

// timeoutMs bounds each wait separately, so the whole call can take several times as long.
bool ShellOpenChannel::forward(const QString& name, const QString& path, int timeoutMs)
{
    if (name.isEmpty())
        return false;
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(timeoutMs) || !peerIsThisUser(socket.socketDescriptor()))
        return false;
    socket.write(encodeFileName(path).toPercentEncoding() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    QByteArray reply;
    while (!reply.endsWith('\n') && reply.size() <= kAccepted.size() && socket.waitForReadyRead(timeoutMs))
        reply += socket.readAll();
    return reply == kAccepted;
}

}  // namespace platform
