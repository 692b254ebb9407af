#include "platform/SerialLine.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <QFile>
#include <QList>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/LineSettings.h"
#include "platform/SerialDevices.h"
#include "platform/TerminalHolders.h"
#include "platform/UucpLock.h"

namespace platform {

namespace {

// How long after an open the maker of a pseudo-terminal may still be setting it up.
constexpr int MAKER_SETUP_MS = 250;
// A device being removed may keep its node a moment after its hang-up (udev removes it): looked
// at again this often, this many times, before the hang-up is left to the next read.
constexpr int HANG_UP_LOOK_MS = 100;
constexpr int HANG_UP_LOOKS = 10;

QList<SerialLine*>& openLines()
{
    static QList<SerialLine*> lines;
    return lines;
}

QString groupName(gid_t gid)
{
    const group* entry = getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString();
}

bool meansMissing(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENXIO || error == ENODEV || error == EIO; }

}  // namespace

SerialLine::SerialLine() = default;

SerialLine::~SerialLine()
{
    close();
    if (m_nodeFd >= 0)
        ::close(m_nodeFd);
}

bool SerialLine::fail(LineOpenFailure failure, const QString& detail)
{
    m_failure = failure;
    m_detail = detail;
    return false;
}

bool SerialLine::open(const QString& device, qint32 baudRate, const SerialFraming& framing, bool purge)
{
    close();
    m_baudRate = baudRate;
    m_framing = framing;
    m_foundSettingsKept = false;
    m_failure = LineOpenFailure::None;
    m_detail.clear();
    // Links are followed now, not once: a link re-pointed since leads to the new device.
    char resolved[PATH_MAX];
    if (!realpath(QFile::encodeName(device).constData(), resolved))
        return fail(errno == EACCES ? LineOpenFailure::NoAccess : LineOpenFailure::NotFound);
    m_names = namesOnTheWay(QFile::encodeName(device), QByteArray(resolved));
    return openRealPath(purge, false);
}

bool SerialLine::reopen(qint32 baudRate, const SerialFraming& framing)
{
    close();
    m_baudRate = baudRate;
    m_framing = framing;
    return openRealPath(false, true);
}

bool SerialLine::openRealPath(bool purge, bool reopening)
{
    const QByteArray path = m_names.isEmpty() ? QByteArray() : m_names.last();
    m_path = path;
    struct stat info {};
    if (stat(path.constData(), &info) != 0)
        return fail(errno == EACCES ? LineOpenFailure::NoAccess : LineOpenFailure::NotFound);
    if (!S_ISCHR(info.st_mode))
        return fail(LineOpenFailure::NotATerminal);
    const int fd = ::open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        if (error == EACCES || error == EPERM)
            return fail(LineOpenFailure::NoAccess, groupName(info.st_gid));
        if (error == EBUSY) {
            // Refused by the exclusive mode: a holder that was killed left it set while another
            // process (the maker of a pseudo-terminal) keeps the terminal.
            const bool leftBehind = !UucpLock().heldElsewhere(m_names) && !flockHeldOn(path) && !otherProcessHasTerminalOpen(path);
            return fail(leftBehind ? LineOpenFailure::ExclusiveLeftBehind : LineOpenFailure::InUse);
        }
        if (meansMissing(error))
            return fail(LineOpenFailure::NotFound);
        return fail(LineOpenFailure::Other, QString::fromLocal8Bit(std::strerror(error)));
    }
    const auto refuse = [fd, this](LineOpenFailure failure) {
        ::close(fd);
        return fail(failure);
    };
    if (!isatty(fd))
        return refuse(LineOpenFailure::NotATerminal);
    releaseDeadLinesAt(path);
    // Without a lock folder that may be written to, the line is opened without a lock file.
    auto lock = std::make_unique<UucpLock>();
    if (lock->take(m_names) == UucpLock::Outcome::InUse)
        return refuse(LineOpenFailure::InUse);
    if (flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK)
        return refuse(LineOpenFailure::InUse);
    // The exclusive mode keeps others out only when they lack CAP_SYS_ADMIN: respect it anyway,
    // while somebody alive has the terminal open. With no live lock, no flock and no other
    // holder, it is what a killed holder left behind.
    int exclusive = 0;
    if (!reopening && ioctl(fd, TIOCGEXCL, &exclusive) == 0 && exclusive && otherProcessHasTerminalOpen(path, fd))
        return refuse(LineOpenFailure::InUse);
    ioctl(fd, TIOCEXCL);

    if (!reopening)
        m_foundSettingsKept = readTerminalSettings(fd, &m_foundSettings);
    if (purge)
        tcflush(fd, TCIOFLUSH);
    m_settingsAccepted = applyRawLineSettings(fd, m_baudRate, m_framing);
    readTerminalSettings(fd, &m_ourSettings);
    m_countsErrors = lineErrorCount(fd, &m_errorsAtOpen);
    m_dropped = 0;
    // Best effort: pseudo-terminals and some adapters have no modem lines.
    const int modemLines = TIOCM_DTR | TIOCM_RTS;
    ioctl(fd, TIOCMBIS, &modemLines);

    m_device = info.st_rdev;
    m_node = info.st_ino;
    if (m_nodeFd >= 0)
        ::close(m_nodeFd);
    m_nodeFd = ::open(path.constData(), O_PATH | O_CLOEXEC);
    m_fd = fd;
    m_lock = std::move(lock);
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    m_notifier->setEnabled(false);
    // Queued: the wake may close this line, and with it the notifier that is signalling.
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] {
        const std::function<void()> wake = std::move(m_wake);
        m_wake = nullptr;
        if (wake)
            wake();
    }, Qt::QueuedConnection);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { m_notifier->setEnabled(false); });
    // The byte notifier sleeps while the owner is busy or reads no more: hang-ups are watched
    // apart, through an epoll set, which reports a hang-up even when asked for no events.
    m_hangUpLooks = 0;
    m_hangUpFd = epoll_create1(EPOLL_CLOEXEC);
    epoll_event watched{};
    if (m_hangUpFd >= 0 && epoll_ctl(m_hangUpFd, EPOLL_CTL_ADD, fd, &watched) == 0) {
        m_hangUpNotifier = std::make_unique<QSocketNotifier>(m_hangUpFd, QSocketNotifier::Read);
        // Queued, as the wake it may call.
        QObject::connect(m_hangUpNotifier.get(), &QSocketNotifier::activated, m_hangUpNotifier.get(), [this] { hungUp(); },
                         Qt::QueuedConnection);
        QObject::connect(m_hangUpNotifier.get(), &QSocketNotifier::activated, m_hangUpNotifier.get(),
                         [this] { m_hangUpNotifier->setEnabled(false); });
    }
    // A tool that makes a pseudo-terminal (socat) names it by a link first and sets its modes
    // after: a line opened in between is put back to canonical mode, and its bytes stay unread
    // until a newline comes. The settings are looked at again once that is surely done; the
    // maker's are the ones found, to be given back.
    if (isPseudoTerminal(QFile::decodeName(path))) {
        QTimer::singleShot(MAKER_SETUP_MS, m_notifier.get(), [this] {
            TerminalSettings now;
            if (m_fd < 0 || !readTerminalSettings(m_fd, &now) || now == m_ourSettings)
                return;
            m_foundSettings = now;
            m_foundSettingsKept = true;
            if (!rawLineSettingsHold(m_fd, m_framing))
                m_settingsAccepted = applyRawLineSettings(m_fd, m_baudRate, m_framing);
            readTerminalSettings(m_fd, &m_ourSettings);
        });
    }
    openLines().append(this);
    return true;
}

void SerialLine::close()
{
    letGo();
    m_lostDevice = false;
    m_wake = nullptr;
    m_notifier.reset();
    m_hangUpNotifier.reset();
}

void SerialLine::letGo()
{
    if (m_fd < 0)
        return;
    openLines().removeOne(this);
    if (m_notifier)
        m_notifier->setEnabled(false);
    if (m_hangUpNotifier)
        m_hangUpNotifier->setEnabled(false);
    if (m_foundSettingsKept)
        writeTerminalSettings(m_fd, m_foundSettings);
    ioctl(m_fd, TIOCNXCL);  // the mode outlives this descriptor while others hold the terminal
    ::close(m_fd);          // and with it the flock
    m_fd = -1;
    if (m_hangUpFd >= 0)
        ::close(m_hangUpFd);
    m_hangUpFd = -1;
    m_lock.reset();
}

void SerialLine::hungUp()
{
    if (m_fd < 0)
        return;
    if (deviceStillThere()) {
        // A hang-up that leaves the device is the reader's to meet: it opens the line again.
        if (++m_hangUpLooks < HANG_UP_LOOKS)
            QTimer::singleShot(HANG_UP_LOOK_MS, m_hangUpNotifier.get(), [this] { hungUp(); });
        return;
    }
    loseDevice();
    const std::function<void()> wake = std::move(m_wake);
    m_wake = nullptr;
    if (wake)
        wake();
}

void SerialLine::loseDevice()
{
    droppedBytes();
    letGo();
    m_lostDevice = true;
}

void SerialLine::releaseDeadLinesAt(const QByteArray& path)
{
    const QList<SerialLine*> lines = openLines();
    for (SerialLine* line : lines) {
        if (line != this && line->m_path == path && !line->deviceStillThere())
            line->loseDevice();
    }
}

qint64 SerialLine::bytesWaiting() const
{
    int waiting = 0;
    if (m_fd < 0 || ioctl(m_fd, FIONREAD, &waiting) != 0)
        return -1;
    if (waiting == 0) {
        // The count covers only what the line discipline holds (4 KiB at most); what the driver
        // received beyond that moves there later, from a kernel worker. A poll hands it over at
        // once, so a fast board is read in full at each tick, not 4 KiB at a time.
        pollfd line{m_fd, POLLIN, 0};
        poll(&line, 1, 0);
        if (ioctl(m_fd, FIONREAD, &waiting) != 0)
            return -1;
    }
    return waiting;
}

qint64 SerialLine::read(char* data, qint64 maxSize)
{
    if (m_fd < 0)
        return -1;
    for (;;) {
        const ssize_t n = ::read(m_fd, data, size_t(maxSize));
        if (n >= 0)
            return n;
        if (errno == EAGAIN)
            return 0;
        if (errno != EINTR)
            return -1;
    }
}

quint64 SerialLine::droppedBytes()
{
    quint64 errors = 0;
    if (m_fd >= 0 && m_countsErrors && lineErrorCount(m_fd, &errors))
        m_dropped = errors > m_errorsAtOpen ? errors - m_errorsAtOpen : 0;
    return m_dropped;
}

bool SerialLine::deviceStillThere() const
{
    // The node opened loses its last name when its device goes (a pseudo-terminal closed, an
    // adapter pulled out), though a new node may come under the same name with the same numbers.
    // Its times tell nothing: a change of mode, owner or ACL moves them on the same node.
    struct stat node {};
    if (m_nodeFd >= 0 && (fstat(m_nodeFd, &node) != 0 || node.st_nlink == 0))
        return false;
    struct stat info {};
    return !m_path.isEmpty() && stat(m_path.constData(), &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == m_device &&
           info.st_ino == m_node;
}

void SerialLine::wakeOnBytes(std::function<void()> wake)
{
    if (!m_notifier)
        return;
    m_wake = std::move(wake);
    m_notifier->setEnabled(bool(m_wake));
}

}  // namespace platform
