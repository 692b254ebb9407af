// Through the kernel's second termios record, which holds the rate as a number: any rate, not
// only the named ones. Kept apart: its headers clash with <termios.h>.
#include "platform/LineSettings.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace platform {

bool applyRawLineSettings(int fd, qint32 baudRate)
{
    termios2 tio{};
    if (baudRate <= 0 || ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    tio.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    tio.c_oflag &= ~tcflag_t(OPOST);
    tio.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CIBAUD cleared: input at the output's rate.
    tio.c_cflag &= ~tcflag_t(CSIZE | PARENB | CSTOPB | CRTSCTS | CBAUD | CIBAUD);
    tio.c_cflag |= CS8 | CREAD | CLOCAL | BOTHER;
    tio.c_ispeed = speed_t(baudRate);
    tio.c_ospeed = speed_t(baudRate);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    if (ioctl(fd, TCSETS2, &tio) != 0)
        return false;
    termios2 taken{};
    if (ioctl(fd, TCGETS2, &taken) != 0)
        return false;
    const qint64 off = qint64(taken.c_ospeed) - baudRate;
    return (taken.c_cflag & CSIZE) == CS8 && !(taken.c_cflag & (PARENB | CSTOPB)) && qAbs(off) * 50 <= baudRate;
}

}  // namespace platform
