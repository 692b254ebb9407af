#include "platform/UucpLock.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/LinkLimit.h"

namespace platform {

namespace {

constexpr int MAX_LOCK_SIZE = 128;    // the longest format ("pid name user") is far shorter
constexpr time_t WRITING_GRACE_S = 10;  // a lock naming no PID may be one still being written
constexpr qint32 PID_LIMIT = 1 << 22;     // the kernel's highest PID

// The lock files this process holds now.
QList<QByteArray>& heldLocks()
{
    static QList<QByteArray> locks;
    return locks;
}

bool isAlive(pid_t pid, const QByteArray& lockPath)
{
    // A lock with this process's PID that no line of it holds was left by an earlier process
    // under the same number (containers reuse low numbers at every start).
    if (pid == getpid())
        return heldLocks().contains(lockPath);
    return pid > 0 && (kill(pid, 0) == 0 || errno == EPERM);
}

void appendNew(QList<QByteArray>& list, const QByteArray& item)
{
    if (!list.contains(item))
        list.append(item);
}

QByteArray baseName(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

// lockdev's name for a device by number: the major of the file system holding the node, the
// major and minor of the device.
QByteArray deviceNumberName(const QByteArray& realPath)
{
    struct stat info {};
    if (stat(realPath.constData(), &info) != 0 || !S_ISCHR(info.st_mode))
        return {};
    char name[64];
    std::snprintf(name, sizeof name, "LK.%03u.%03u.%03u", major(info.st_dev), major(info.st_rdev), minor(info.st_rdev));
    return name;
}

// The process has the device open: a lock it holds under a name of its own (a link's somewhere
// else than the way this program came) is for this device. Unknown where its descriptors may not
// be looked at.
bool holdsDevice(pid_t pid, dev_t device)
{
    const QByteArray folder = "/proc/" + QByteArray::number(pid) + "/fd";
    DIR* descriptors = opendir(folder.constData());
    if (!descriptors)
        return false;
    bool holds = false;
    while (const dirent* entry = readdir(descriptors)) {
        struct stat info {};
        if (entry->d_name[0] != '.' && stat((folder + '/' + entry->d_name).constData(), &info) == 0 && S_ISCHR(info.st_mode) &&
            info.st_rdev == device) {
            holds = true;
            break;
        }
    }
    closedir(descriptors);
    return holds;
}

// Reads a lock file whole; false where it cannot be read (gone, or not ours to read).
bool readLock(const QByteArray& path, QByteArray* content, struct stat* info)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    char buffer[MAX_LOCK_SIZE];
    const ssize_t n = fstat(fd, info) == 0 ? ::read(fd, buffer, sizeof buffer) : -1;
    ::close(fd);
    if (n < 0)
        return false;
    *content = QByteArray(buffer, int(n));
    return true;
}

}  // namespace

pid_t lockHolder(const QByteArray& content)
{
    int i = 0;
    while (i < content.size() && (content[i] == ' ' || content[i] == '\t'))
        ++i;
    qint64 pid = 0;
    int digits = 0;
    for (; i < content.size() && content[i] >= '0' && content[i] <= '9' && pid <= INT_MAX; ++i, ++digits)
        pid = pid * 10 + (content[i] - '0');
    const bool ends = i == content.size() || content[i] == '\n' || content[i] == ' ' || content[i] == '\t';
    if (digits > 0 && ends && pid <= INT_MAX)
        return pid_t(pid);
    // Binary: no PID's four bytes read as ASCII digits (its highest byte is zero).
    if (content.size() == int(sizeof(qint32))) {
        qint32 binary = 0;
        std::memcpy(&binary, content.constData(), sizeof binary);
        return binary > 0 && binary <= PID_LIMIT ? pid_t(binary) : 0;
    }
    return 0;
}

QList<QByteArray> namesOnTheWay(const QByteArray& given, const QByteArray& realPath)
{
    QList<QByteArray> names{given};
    QByteArray path = given;
    for (int i = 0; i < MAX_LINKS; ++i) {
        char target[PATH_MAX];
        const ssize_t n = readlink(path.constData(), target, sizeof target - 1);
        if (n <= 0)
            break;
        const QByteArray next(target, int(n));
        path = next.startsWith('/') ? next : path.left(path.lastIndexOf('/') + 1) + next;
        appendNew(names, path);
    }
    names.removeOne(realPath);
    names.append(realPath);
    return names;
}

QByteArray UucpLock::lockName(const QByteArray& realPath)
{
    QByteArray name = realPath.startsWith("/dev/") ? realPath.mid(5) : realPath;
    return "LCK.." + name.replace('/', '_');
}

UucpLock::UucpLock(QList<QByteArray> folders) : m_folders(std::move(folders)) {}

UucpLock::~UucpLock() { release(); }

bool UucpLock::heldByOther(const QByteArray& lockPath, ino_t* node) const
{
    QByteArray content;
    struct stat info {};
    if (!readLock(lockPath, &content, &info))
        return errno != ENOENT && errno != ENOTDIR;  // a lock we may not read may well be live
    if (node)
        *node = info.st_ino;
    if (const pid_t pid = lockHolder(content))
        return isAlive(pid, lockPath);
    return std::time(nullptr) - info.st_mtim.tv_sec < WRITING_GRACE_S;
}

bool UucpLock::lockedByHolder(const QByteArray& folder, dev_t device) const
{
    DIR* locks = opendir(folder.constData());
    if (!locks)
        return false;
    bool locked = false;
    while (const dirent* entry = readdir(locks)) {
        const QByteArray name(entry->d_name);
        if (!name.startsWith("LCK..") && !name.startsWith("LK."))
            continue;
        QByteArray content;
        struct stat info {};
        const pid_t pid = readLock(folder + '/' + name, &content, &info) ? lockHolder(content) : 0;
        if (pid > 0 && pid != getpid() && isAlive(pid, {}) && holdsDevice(pid, device)) {
            locked = true;
            break;
        }
    }
    closedir(locks);
    return locked;
}

UucpLock::Outcome UucpLock::take(const QList<QByteArray>& names)
{
    release();
    QByteArray writable;
    const Outcome outcome = survey(names, &writable);
    if (outcome != Outcome::Taken)
        return outcome;
    if (writable.isEmpty())
        return Outcome::NoLockFolder;
    return write(writable, writable + '/' + lockName(names.last()));
}

bool UucpLock::heldElsewhere(const QList<QByteArray>& names) const
{
    QByteArray writable;
    return survey(names, &writable) == Outcome::InUse;
}

UucpLock::Outcome UucpLock::survey(const QList<QByteArray>& names, QByteArray* writable) const
{
    if (names.isEmpty())
        return Outcome::NoLockFolder;
    QList<QByteArray> lockNames;
    for (const QByteArray& name : names) {
        appendNew(lockNames, lockName(name));
        appendNew(lockNames, "LCK.." + baseName(name));
    }
    if (const QByteArray byNumber = deviceNumberName(names.last()); !byNumber.isEmpty())
        lockNames.append(byNumber);

    struct stat device {};
    if (stat(names.last().constData(), &device) != 0)
        return Outcome::NoLockFolder;
    QList<QByteArray> seen;  // on current systems /var/lock leads to /run/lock
    for (const QByteArray& folder : m_folders) {
        char real[PATH_MAX];
        if (!realpath(folder.constData(), real) || seen.contains(QByteArray(real)))
            continue;
        seen.append(QByteArray(real));
        for (const QByteArray& name : lockNames) {
            if (heldByOther(folder + '/' + name))
                return Outcome::InUse;
        }
        if (lockedByHolder(folder, device.st_rdev))
            return Outcome::InUse;
        if (writable->isEmpty() && access(folder.constData(), W_OK) == 0)
            *writable = folder;
    }
    return Outcome::Taken;
}

UucpLock::Outcome UucpLock::write(const QByteArray& folder, const QByteArray& lockPath)
{
    // Written whole under another name and linked into place: a reader never meets half a lock.
    QByteArray temporary = folder + "/LTMP.XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (fd < 0)
        return Outcome::NoLockFolder;
    char content[16];
    const int size = std::snprintf(content, sizeof content, "%10d\n", int(getpid()));
    struct stat written {};
    const bool ready = fchmod(fd, 0644) == 0 && ::write(fd, content, size_t(size)) == size && fstat(fd, &written) == 0;
    ::close(fd);
    Outcome outcome = Outcome::NoLockFolder;
    for (int attempt = 0; ready && attempt < 2; ++attempt) {
        if (link(temporary.constData(), lockPath.constData()) == 0) {
            m_path = lockPath;
            m_node = written.st_ino;
            heldLocks().append(m_path);
            outcome = Outcome::Taken;
            break;
        }
        if (errno != EEXIST)
            break;
        // A dead holder's lock is taken over: removed only while it is the very file judged dead.
        outcome = Outcome::InUse;
        ino_t judged = 0;
        if (heldByOther(lockPath, &judged))
            break;
        struct stat now {};
        if (judged != 0 && lstat(lockPath.constData(), &now) == 0 && now.st_ino == judged)
            unlink(lockPath.constData());
    }
    unlink(temporary.constData());
    return outcome;
}

void UucpLock::release()
{
    if (m_path.isEmpty())
        return;
    QByteArray content;
    struct stat info {};
    if (readLock(m_path, &content, &info) && info.st_ino == m_node && lockHolder(content) == getpid())
        unlink(m_path.constData());
    heldLocks().removeOne(m_path);
    m_path.clear();
    m_node = 0;
}

}  // namespace platform
