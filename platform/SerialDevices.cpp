#include "platform/SerialDevices.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <algorithm>

#include "platform/LinkLimit.h"

namespace platform {

namespace {

qint64 changeTime(const timespec& time) { return qint64(time.tv_sec) * 1000000000 + time.tv_nsec; }

}  // namespace

bool isPseudoTerminal(const QString& device) { return device.startsWith(QLatin1String("/dev/pts/")); }

DeviceRoute traceDevice(const QString& device)
{
    DeviceRoute route;
    QString path = device;
    for (int i = 0; i < MAX_LINKS; ++i) {
        struct stat info {};
        if (lstat(QFile::encodeName(path).constData(), &info) != 0)
            return {};
        if (!S_ISLNK(info.st_mode)) {
            route.target = QFileInfo(path).canonicalFilePath();
            return route.target.isEmpty() ? DeviceRoute{} : route;
        }
        // A link made anew has another inode or at least another change time.
        route.links.append(QStringLiteral("%1:%2:%3.%4").arg(path).arg(info.st_ino).arg(info.st_ctim.tv_sec).arg(info.st_ctim.tv_nsec));
        route.lastLinkChanged = changeTime(info.st_ctim);
        path = QFile::symLinkTarget(path);  // absolute, one link further
        if (path.isEmpty())
            return {};
    }
    return {};
}

QString serialDevicePath(const QString& name)
{
    if (name.isEmpty())
        return name;
    if (!name.contains(QLatin1Char('/')))
        return QStringLiteral("/dev/") + name;
    return QDir::cleanPath(QDir::current().absoluteFilePath(name));
}

bool isStaleTerminalLink(const QString& device)
{
    const DeviceRoute route = traceDevice(device);
    struct stat terminal {};
    if (route.links.isEmpty() || !isPseudoTerminal(route.target) || stat(QFile::encodeName(route.target).constData(), &terminal) != 0)
        return false;
    // A terminal's node is made with equal change and modification times. A change of its mode,
    // owner or ACL (so that a user may open a root's terminal) moves only the first; a write into
    // it moves only the second, and coarsely. A link older than both was made before the node.
    return route.lastLinkChanged < std::min(changeTime(terminal.st_ctim), changeTime(terminal.st_mtim));
}

QList<SerialDeviceInfo> listSerialDevices()
{
    QList<SerialDeviceInfo> devices;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        devices.append({port.systemLocation(), port.description(), port.manufacturer(), port.serialNumber()});
    return devices;
}

}  // namespace platform
