#include "platform/LocalListener.h"

#include <QSocketNotifier>
#include <QTimer>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/FileNames.h"

namespace platform {

namespace {

constexpr int BACKLOG = 64;
constexpr int RESUME_AFTER_SHORTAGE_MS = 100;

bool toAddress(const QString& path, sockaddr_un& address)
{
    const QByteArray bytes = encodeFileName(path);
    address = {};
    address.sun_family = AF_UNIX;
    if (bytes.isEmpty() || bytes.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, bytes.constData(), size_t(bytes.size()));
    return true;
}

// Whether a process accepts connections at address (a full queue counts: someone listens).
bool someoneAnswers(const sockaddr_un& address)
{
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (probe < 0)
        return false;
    const bool answers = ::connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || errno == EAGAIN;
    ::close(probe);
    return answers;
}

}  // namespace

LocalListener::LocalListener() = default;

LocalListener::~LocalListener()
{
    if (m_fd < 0)
        return;
    m_notifier.reset();
    ::close(m_fd);
    ::unlink(encodeFileName(m_path).constData());
}

bool LocalListener::listen(const QString& path, std::function<void(int)> onConnection)
{
    sockaddr_un address;
    if (m_fd >= 0 || !toAddress(path, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    // A plain bind fails when the name is taken, so of several starts at once exactly one listens.
    bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    if (!bound && errno == EADDRINUSE && !someoneAnswers(address)) {
        // A socket left behind by an instance that is gone: answer in its place.
        ::unlink(address.sun_path);
        bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    if (!bound || ::listen(fd, BACKLOG) != 0) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    m_onConnection = std::move(onConnection);
    m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { acceptPending(); });
    m_resume = std::make_unique<QTimer>();
    m_resume->setSingleShot(true);
    m_resume->setInterval(RESUME_AFTER_SHORTAGE_MS);
    QObject::connect(m_resume.get(), &QTimer::timeout, m_resume.get(), [this] {
        m_notifier->setEnabled(true);
        acceptPending();
    });
    return true;
}

void LocalListener::acceptPending()
{
    for (;;) {
        const int connection = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection >= 0) {
            m_onConnection(connection);
            continue;
        }
        if (errno == EINTR || errno == ECONNABORTED)
            continue;
        if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
            // The connection waits in the queue; try again once descriptors may be free.
            m_notifier->setEnabled(false);
            m_resume->start();
        }
        return;
    }
}

}  // namespace platform
