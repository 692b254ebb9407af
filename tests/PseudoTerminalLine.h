#pragma once
// The serial tests' device: a pseudo-terminal, put behind COM1 where the test reads through the
// port names. Where the machine offers no pseudo-terminals, the test skips:
//     m_pty = OpenPseudoTerminal(PtyRole::Com1);
//     if (!m_pty)
//         QSKIP(kNoPseudoTerminals);

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QString>
#include <QThread>
#include <memory>
#include <vector>

#include "PseudoTerminal.h"
#include "acquisition/PortNames.h"

inline constexpr const char* kNoPseudoTerminals = "this machine offers no pseudo-terminals";

enum class PtyRole { Device, Com1 };

inline QString SlavePath(const PseudoTerminal& pty) { return QString::fromStdString(pty.slavePath()); }

// A lock file names the terminal's number: one left by a program that held an earlier terminal
// under that number, and still alive or never cleaned up.
inline bool LockNamesTerminal(const PseudoTerminal& pty)
{
    const QString name = QStringLiteral("LCK..") + SlavePath(pty).mid(5).replace(QLatin1Char('/'), QLatin1Char('_'));
    return QFileInfo::exists(QStringLiteral("/run/lock/") + name) || QFileInfo::exists(QStringLiteral("/var/lock/") + name);
}

// A new pseudo-terminal whose number no lock file names (whatever other programs left behind),
// or none where the machine offers none.
inline std::unique_ptr<PseudoTerminal> OpenPseudoTerminal(PtyRole role = PtyRole::Device)
{
    std::vector<std::unique_ptr<PseudoTerminal>> named;  // held aside, so that the next is another number
    auto pty = std::make_unique<PseudoTerminal>();
    while (pty->isOpen() && LockNamesTerminal(*pty) && named.size() < 100) {
        named.push_back(std::move(pty));
        pty = std::make_unique<PseudoTerminal>();
    }
    if (!pty->isOpen())
        return nullptr;
    if (role == PtyRole::Com1)
        SetPortDevice(QStringLiteral("COM1"), SlavePath(*pty));
    return pty;
}

// Writes into the terminal and waits, without running the event loop, until its slave side holds
// the bytes: the next read finds them all however busy the machine is, and no notifier of the
// port takes them before the test's own read.
inline bool SendAndSettle(PseudoTerminal& pty, const QByteArray& bytes, int timeoutMs = 15000)
{
    const int before = pty.pendingOnSlave();
    if (!pty.write(bytes.constData(), std::size_t(bytes.size())))
        return false;
    QDeadlineTimer deadline(timeoutMs);
    while (pty.pendingOnSlave() < before + bytes.size() && !deadline.hasExpired())
        QThread::msleep(1);
    return pty.pendingOnSlave() == before + bytes.size();
}
