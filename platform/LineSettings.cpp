// Through the kernel's second termios record, which holds the rate as a number: any rate, not
// only the named ones. Kept apart: its headers clash with <termios.h>.
#include "platform/LineSettings.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace platform {

namespace {

// The named rates: each goes in by its own constant, so that tools reading the classic record
// (stty, a terminal program) see the rate; any other goes in as a number under BOTHER.
tcflag_t rateConstant(qint32 baudRate)
{
    static constexpr struct {
        qint32 rate;
        tcflag_t constant;
    } NAMED[] = {{50, B50},         {75, B75},         {110, B110},         {134, B134},         {150, B150},
                 {200, B200},       {300, B300},       {600, B600},         {1200, B1200},       {1800, B1800},
                 {2400, B2400},     {4800, B4800},     {9600, B9600},       {19200, B19200},     {38400, B38400},
                 {57600, B57600},   {115200, B115200}, {230400, B230400},   {460800, B460800},   {500000, B500000},
                 {576000, B576000}, {921600, B921600}, {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
                 {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000}};
    for (const auto& named : NAMED) {
        if (named.rate == baudRate)
            return named.constant;
    }
    return BOTHER;
}

}  // namespace

bool rawLineSettingsHold(int fd)
{
    termios2 tio{};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    return !(tio.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN)) && !(tio.c_iflag & (ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | PARMRK)) &&
           (tio.c_cflag & CSIZE) == CS8 && !(tio.c_cflag & (PARENB | CSTOPB)) && tio.c_cc[VMIN] == 0 && tio.c_cc[VTIME] == 0;
}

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
    tio.c_cflag |= CS8 | CREAD | CLOCAL | rateConstant(baudRate);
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
