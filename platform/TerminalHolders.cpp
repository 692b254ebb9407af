/*
 * Answers from /proc whether a terminal is in use, one check going by open descriptors, the other
 * by flock entries. The descriptor check walks the numbered process folders, counts descriptors by
 * device number and stops at the first process with more than its allowance. Both see only the
 * moment of the call, and answer false when the path or their /proc source cannot be read.
 */
#include "platform/TerminalHolders.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>
#include <QList>

namespace platform {

namespace {

constexpr unsigned PTMX_MAJOR = 5;
constexpr unsigned PTMX_MINOR = 2;

// The number of the pseudo-terminal at realPath (/dev/pts/N), -1 for any other device.
int pseudoTerminalIndex(const QByteArray& realPath)
{
    if (!realPath.startsWith("/dev/pts/"))
        return -1;
    bool ok = false;
    // The prefix is 9 characters: "/dev/pts/3" gives 3, while "/dev/pts/ptmx" is no number and
    // gives -1.
    const int index = realPath.mid(9).toInt(&ok);
    return ok ? index : -1;
}

// The master descriptor fd of process folder is pseudo-terminal number index's.
bool isMasterOf(const QByteArray& process, const char* fd, int index)
{
    QFile info(QString::fromLatin1(process + "/fdinfo/" + fd));
    if (!info.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : info.readAll().split('\n')) {
        if (line.startsWith("tty-index:"))
            return line.mid(10).trimmed().toInt() == index;
    }
    return false;
}

}  // namespace

bool otherProcessHasTerminalOpen(const QByteArray& realPath, int ownFd)
{
    struct stat device {};
    if (stat(realPath.constData(), &device) != 0)
        return false;
    const int index = pseudoTerminalIndex(realPath);
    const QByteArray self = QByteArray::number(getpid());
    DIR* processes = opendir("/proc");
    if (!processes)
        return false;
    bool held = false;
    while (const dirent* process = readdir(processes)) {
        if (process->d_name[0] < '0' || process->d_name[0] > '9')
            continue;
        const QByteArray folder = QByteArray("/proc/") + process->d_name;
        DIR* descriptors = opendir((folder + "/fd").constData());
        if (!descriptors)
            continue;
        // In other processes' folders this stays empty and matches no entry, so their descriptor
        // of the same number still counts.
        const QByteArray own = self == process->d_name && ownFd >= 0 ? QByteArray::number(ownFd) : QByteArray();
        int opened = 0;
        // Masters opened through ptmx share one device number, so only fdinfo tells which terminal
        // each belongs to.
        bool maker = false;
        while (const dirent* entry = readdir(descriptors)) {
            struct stat info {};
            if (entry->d_name[0] == '.' || own == entry->d_name ||
                stat((folder + "/fd/" + entry->d_name).constData(), &info) != 0 || !S_ISCHR(info.st_mode))
                continue;
            if (info.st_rdev == device.st_rdev)
                ++opened;
            else if (index >= 0 && major(info.st_rdev) == PTMX_MAJOR && minor(info.st_rdev) == PTMX_MINOR)
                maker = maker || isMasterOf(folder, entry->d_name, index);
        }
        closedir(descriptors);
        // A maker with one descriptor of the terminal gives 1 > 1, not held; a second gives 2 > 1,
        // held. For any other process the first is enough, 1 > 0.
        if (opened > (maker ? 1 : 0)) {
            held = true;
            break;
        }
    }
    closedir(processes);
    return held;
}

bool flockHeldOn(const QByteArray& realPath)
{
    struct stat node {};
    QFile locks(QStringLiteral("/proc/locks"));
    if (stat(realPath.constData(), &node) != 0 || !locks.open(QIODevice::ReadOnly))
        return false;
    // "1: FLOCK  ADVISORY  WRITE 4242 00:19:3 0 EOF": the node as file system major:minor (hex)
    // and inode.
    const QByteArray id = QByteArray::number(major(node.st_dev), 16).rightJustified(2, '0') + ':' +
                          QByteArray::number(minor(node.st_dev), 16).rightJustified(2, '0') + ':' +
                          QByteArray::number(quint64(node.st_ino));
    // Major 0, minor 25 and inode 3 make "00:19:3"; comparing whole fields keeps it from matching
    // "00:19:31".
    for (const QByteArray& line : locks.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() > 5 && fields.contains("FLOCK") && fields.contains(id))
            return true;
    }
    return false;
}

}  // namespace platform
