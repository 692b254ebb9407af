#include "platform/SerialDevices.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <cerrno>

namespace platform {

namespace {

constexpr int MAX_LINKS = 40;  // as the kernel follows at most

QString groupName(gid_t gid)
{
    const group* entry = getgrgid(gid);
    return entry ? QString::fromLocal8Bit(entry->gr_name) : QString();
}

bool isMissing(int error) { return error == ENOENT || error == ENOTDIR || error == ELOOP || error == ENXIO || error == ENODEV || error == EIO; }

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
        path = QFile::symLinkTarget(path);  // absolute, one link further
        if (path.isEmpty())
            return {};
    }
    return {};
}

DeviceProbe probeSerialDevice(const QString& device, bool openToCheck)
{
    const QByteArray path = QFile::encodeName(device);
    struct stat info {};
    if (stat(path.constData(), &info) != 0)
        return {errno == EACCES ? DeviceProblem::NoAccess : DeviceProblem::Missing, {}};
    if (!S_ISCHR(info.st_mode))
        return {DeviceProblem::NotATerminal, {}};
    if (access(path.constData(), R_OK | W_OK) != 0)
        return {DeviceProblem::NoAccess, groupName(info.st_gid)};
    if (!openToCheck)
        return {};
    const int fd = open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == EACCES || errno == EPERM)
            return {DeviceProblem::NoAccess, groupName(info.st_gid)};
        return {isMissing(errno) ? DeviceProblem::Missing : DeviceProblem::None, {}};
    }
    const bool terminal = isatty(fd) != 0;
    close(fd);
    return {terminal ? DeviceProblem::None : DeviceProblem::NotATerminal, {}};
}

QList<SerialDeviceInfo> listSerialDevices()
{
    QList<SerialDeviceInfo> devices;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        devices.append({port.systemLocation(), port.description(), port.manufacturer(), port.serialNumber()});
    return devices;
}

}  // namespace platform
