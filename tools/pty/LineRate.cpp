// Reads the line rate through the kernel's second termios record, which holds the rate as a
// number (any rate, not only the named ones). Kept apart: its headers clash with <termios.h>.
#include <asm/ioctls.h>
#include <asm/termbits.h>

#include "PseudoTerminal.h"

extern "C" int ioctl(int fd, unsigned long request, ...);

int PseudoTerminal::lineRate() const
{
    termios2 tio{};
    if (m_slave < 0 || ioctl(m_slave, TCGETS2, &tio) != 0)
        return -1;
    return int(tio.c_ispeed);
}
