/*
 * Maps port names to device paths and line rates, and asks the system what stands at a path.
 * Overrides live in two static tables until the process ends, and a lookup without an entry falls
 * back to the default. Tracing and probing describe just the moment of the call: a device can
 * vanish right after, so a later open still has to handle failure.
 */
#include "framework/SerialDevices.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSerialPortInfo>
#include <cerrno>

namespace {

QHash<QString, QString>& mappedDevices()
{
    static QHash<QString, QString> devices;
    return devices;
}

QHash<QString, qint32>& baudRates()
{
    static QHash<QString, qint32> rates;
    return rates;
}

constexpr int MAX_LINKS = 40;  // as the kernel follows at most

QString groupName(gid_t gid)
{
    const group* entry = getgrgid(gid);
    // A group id without an entry gives an empty name. The text is copied because getgrgid may
    // reuse its buffer on the next call.
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString();
}

// Besides paths that lead nowhere, this takes in errors where the device file exists but no
// working device answers behind it.
bool isMissing(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENXIO || error == ENODEV || error == EIO; }

}  // namespace

QString AfxSerialDeviceForPortName(const QString& portName)
{
    const QString mapped = mappedDevices().value(portName);
    if (!mapped.isEmpty())
        return mapped;
    bool ok = false;
    const int number = portName.startsWith(QLatin1String("COM")) ? portName.mid(3).toInt(&ok) : 0;
    // "COM3" passes and becomes /dev/ttyS2; "COM0", "COMx" and a path such as "/dev/ttyUSB0" come
    // back unchanged.
    if (!ok || number < 1)
        return portName;
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

bool AfxIsPseudoTerminal(const QString& device) { return device.startsWith(QLatin1String("/dev/pts/")); }

void AfxSetPortDevice(const QString& portName, const QString& device)
{
    if (device.isEmpty())
        mappedDevices().remove(portName);
    else
        mappedDevices().insert(portName, device);
}

qint32 AfxSerialBaudRateForPortName(const QString& portName) { return baudRates().value(portName, AFX_DEFAULT_BAUD_RATE); }

void AfxSetPortBaudRate(const QString& portName, qint32 baudRate)
{
    if (baudRate <= 0)
        baudRates().remove(portName);
    else
        baudRates().insert(portName, baudRate);
}

AfxDeviceRoute AfxTraceDevice(const QString& device)
{
    AfxDeviceRoute route;
    QString path = device;
    for (int i = 0; i < MAX_LINKS; ++i) {
        struct stat info {};
        // lstat describes the link itself, where stat would follow it and hide the steps between.
        if (lstat(QFile::encodeName(path).constData(), &info) != 0)
            return {};
        if (!S_ISLNK(info.st_mode)) {
            // This also resolves links among the folders, which the loop does not record. It is
            // empty if the file vanished since the lstat.
            route.target = QFileInfo(path).canonicalFilePath();
            return route.target.isEmpty() ? AfxDeviceRoute{} : route;
        }
        // A link made anew has another inode or at least another change time.
        route.links.append(QStringLiteral("%1:%2:%3.%4").arg(path).arg(info.st_ino).arg(info.st_ctim.tv_sec).arg(info.st_ctim.tv_nsec));
        path = QFile::symLinkTarget(path);  // absolute, one link further
        if (path.isEmpty())
            return {};
    }
    // Still on a link after 40 steps, as in a cycle: treated as nothing there.
    return {};
}

AfxDeviceProbe AfxProbeSerialDevice(const QString& device, bool openToCheck)
{
    const QByteArray path = QFile::encodeName(device);
    struct stat info {};
    if (stat(path.constData(), &info) != 0)
        return {errno == EACCES ? AfxDeviceProblem::NoAccess : AfxDeviceProblem::Missing, {}};
    if (!S_ISCHR(info.st_mode))
        return {AfxDeviceProblem::NotATerminal, {}};
    if (access(path.constData(), R_OK | W_OK) != 0)
        return {AfxDeviceProblem::NoAccess, groupName(info.st_gid)};
    if (!openToCheck)
        return {};
    // O_NOCTTY keeps the device from becoming the process's controlling terminal, and O_NONBLOCK
    // keeps the open from waiting for a carrier signal.
    const int fd = open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM)
            return {AfxDeviceProblem::NoAccess, groupName(info.st_gid)};
        // Other errors, such as EBUSY for a port in use, say nothing against the device itself and
        // count as no problem.
        return {isMissing(errno) ? AfxDeviceProblem::Missing : AfxDeviceProblem::None, {}};
    }
    const bool terminal = isatty(fd) != 0;
    close(fd);
    return {terminal ? AfxDeviceProblem::None : AfxDeviceProblem::NotATerminal, {}};
}

QList<AfxSerialDeviceInfo> AfxListSerialDevices()
{
    QList<AfxSerialDeviceInfo> devices;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        devices.append({port.systemLocation(), port.description(), port.manufacturer(), port.serialNumber()});
    return devices;
}
