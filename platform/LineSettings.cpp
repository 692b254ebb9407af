// Through the kernel's second termios record, which holds the rate as a number: any rate, not
// only the named ones. Kept apart: its headers clash with <termios.h>.
#include "platform/LineSettings.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <linux/serial.h>

#include <cstring>

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace platform {

namespace {

static_assert(sizeof(termios2) <= sizeof(TerminalSettings::record));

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

constexpr tcflag_t FRAMING_CFLAGS = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS;
constexpr tcflag_t FLOW_IFLAGS = IXON | IXOFF;

tcflag_t framingCflags(const SerialFraming& framing)
{
    static constexpr tcflag_t SIZES[] = {CS5, CS6, CS7, CS8};
    tcflag_t flags = SIZES[qBound(5, framing.dataBits, 8) - 5];
    switch (framing.parity) {
    case Parity::None:
        break;
    case Parity::Even:
        flags |= PARENB;
        break;
    case Parity::Odd:
        flags |= PARENB | PARODD;
        break;
    case Parity::Mark:  // a fixed parity bit: PARODD makes it 1
        flags |= PARENB | CMSPAR | PARODD;
        break;
    case Parity::Space:
        flags |= PARENB | CMSPAR;
        break;
    }
    if (framing.stopBits == 2)
        flags |= CSTOPB;
    if (framing.flow == FlowControl::RtsCts)
        flags |= CRTSCTS;
    return flags;
}

tcflag_t framingIflags(const SerialFraming& framing) { return framing.flow == FlowControl::XonXoff ? FLOW_IFLAGS : 0; }

bool framingHolds(const termios2& tio, const SerialFraming& framing)
{
    return (tio.c_cflag & FRAMING_CFLAGS) == framingCflags(framing) && (tio.c_iflag & FLOW_IFLAGS) == framingIflags(framing);
}

}  // namespace

bool readTerminalSettings(int fd, TerminalSettings* settings)
{
    termios2 tio{};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    *settings = {};
    std::memcpy(settings->record, &tio, sizeof tio);
    return true;
}

bool writeTerminalSettings(int fd, const TerminalSettings& settings)
{
    termios2 tio{};
    std::memcpy(&tio, settings.record, sizeof tio);
    return ioctl(fd, TCSETS2, &tio) == 0;
}

bool rawLineSettingsHold(int fd, const SerialFraming& framing)
{
    termios2 tio{};
    if (ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    return !(tio.c_lflag & (ECHO | ECHONL | ICANON | ISIG | IEXTEN)) && !(tio.c_iflag & (ISTRIP | INLCR | IGNCR | ICRNL | PARMRK)) &&
           framingHolds(tio, framing) && tio.c_cc[VMIN] == 0 && tio.c_cc[VTIME] == 0;
}

bool applyRawLineSettings(int fd, qint32 baudRate, const SerialFraming& framing)
{
    termios2 tio{};
    if (baudRate <= 0 || ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    tio.c_iflag &= ~tcflag_t(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | FLOW_IFLAGS | IXANY);
    // A character with a parity or framing error is dropped (by the driver where it can), not
    // passed on as a wrong byte.
    tio.c_iflag |= INPCK | IGNPAR | framingIflags(framing);
    tio.c_oflag &= ~tcflag_t(OPOST);
    tio.c_lflag &= ~tcflag_t(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    // CIBAUD cleared: input at the output's rate.
    tio.c_cflag &= ~tcflag_t(FRAMING_CFLAGS | CBAUD | CIBAUD);
    tio.c_cflag |= framingCflags(framing) | CREAD | CLOCAL | rateConstant(baudRate);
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
    return framingHolds(taken, framing) && qAbs(off) * 50 <= baudRate;
}

bool lineErrorCount(int fd, quint64* count)
{
    serial_icounter_struct counts{};
    if (ioctl(fd, TIOCGICOUNT, &counts) != 0)
        return false;
    *count = quint64(unsigned(counts.frame)) + quint64(unsigned(counts.parity));
    return true;
}

}  // namespace platform
