/*
 * Opens a linked master and slave in raw mode and carries bytes from one to the other. A
 * descriptor of -1 means closed, which the methods test before use, so the destructor may call
 * close() again after an explicit one.
 */
#include "PseudoTerminal.h"

#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace {
// Turns off echo and line editing, so bytes pass unchanged.
void makeRaw(int fd)
{
    termios tio{};
    if (tcgetattr(fd, &tio) == 0) {
        cfmakeraw(&tio);
        tcsetattr(fd, TCSANOW, &tio);
    }
}
}  // namespace

PseudoTerminal::PseudoTerminal()
{
    char name[256] = {};
    if (openpty(&m_master, &m_slave, name, nullptr, nullptr) != 0) {
        m_master = m_slave = -1;
        return;
    }
    makeRaw(m_master);
    makeRaw(m_slave);
    m_slavePath = name;
}

PseudoTerminal::~PseudoTerminal() { close(); }

bool PseudoTerminal::write(const void* data, std::size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0 && m_master >= 0) {
        const ssize_t n = ::write(m_master, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // A write may take only part: with 4 of 10 bytes taken, the loop goes on at p + 4 with 6
        // left.
        p += n;
        size -= std::size_t(n);
    }
    return size == 0;
}

void PseudoTerminal::close()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
    m_master = m_slave = -1;
}

int PseudoTerminal::pendingOnSlave() const
{
    int n = 0;
    if (m_slave < 0 || ioctl(m_slave, FIONREAD, &n) != 0)
        return -1;
    return n;
}
