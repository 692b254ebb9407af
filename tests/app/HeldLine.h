#pragma once
// Whether a pseudo-terminal is held as serial tools hold a line: by its lock file ("LCK.." and the
// path after /dev/, "/" made "_") naming a live process, its exclusive mode or an exclusive flock;
// a terminal that cannot be opened at all counts as held. A lock file whose process is gone (a
// program killed while it held an earlier terminal of that number) holds nothing.

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QString>

#include "PseudoTerminal.h"

inline bool LineHeld(const PseudoTerminal& pty)
{
    QString lockName = QString::fromStdString(pty.slavePath()).mid(5);
    lockName.replace(QLatin1Char('/'), QLatin1Char('_'));
    QFile lock(QStringLiteral("/run/lock/LCK..") + lockName);
    if (lock.open(QIODevice::ReadOnly)) {
        const pid_t holder = pid_t(lock.readAll().trimmed().toLong());
        if (holder > 0 && (::kill(holder, 0) == 0 || errno == EPERM))
            return true;
    }
    const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return true;
    int exclusive = 0;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0 && ioctl(fd, TIOCGEXCL, &exclusive) == 0 && !exclusive;
    ::close(fd);
    return !free;
}
