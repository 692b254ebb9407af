#pragma once
// Whether a pseudo-terminal is held as serial tools hold a line: by its lock file ("LCK.." and the
// path after /dev/, "/" made "_"), its exclusive mode or an exclusive flock; a terminal that
// cannot be opened at all counts as held.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFileInfo>
#include <QString>

#include "PseudoTerminal.h"

inline bool LineHeld(const PseudoTerminal& pty)
{
    QString lockName = QString::fromStdString(pty.slavePath()).mid(5);
    lockName.replace(QLatin1Char('/'), QLatin1Char('_'));
    if (QFileInfo::exists(QStringLiteral("/run/lock/LCK..") + lockName))
        return true;
    const int fd = ::open(pty.slavePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return true;
    int exclusive = 0;
    const bool free = flock(fd, LOCK_EX | LOCK_NB) == 0 && ioctl(fd, TIOCGEXCL, &exclusive) == 0 && !exclusive;
    ::close(fd);
    return !free;
}
