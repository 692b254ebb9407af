#pragma once
// What the system tells about serial devices: where a device path leads, what keeps it from
// serving as a line, and which devices there are.

#include <QList>
#include <QString>

namespace platform {

// A pseudo-terminal's number is handed to the next terminal once its owner closes it: such a
// device is neither remembered nor taken up again after it vanished.
bool isPseudoTerminal(const QString& device);

// Where a device path leads at this moment: the file at the end of its links, and each link on
// the way by identity, so that a link made anew is told from one that stayed as it was.
struct DeviceRoute {
    QString target;  // empty while nothing is there
    QList<QString> links;
    qint64 lastLinkChanged = 0;  // ns: when the link that names the target was made
    bool operator==(const DeviceRoute&) const = default;
};
DeviceRoute traceDevice(const QString& device);

// The path a device name given by the user stands for, fixed when it is given: a name without
// a slash is the device of that name under /dev; any other relative path is taken from the
// current folder.
QString serialDevicePath(const QString& name);

// A link to a pseudo-terminal that is older than the terminal it leads to: the terminal it was
// made for went away and a newer one took the number. A change of the terminal's mode, owner or
// ACL since the link was made does not make it stale.
bool isStaleTerminalLink(const QString& device);

// The serial devices the system knows of, with what it tells about each (empty where unknown).
struct SerialDeviceInfo {
    QString path;
    QString description;
    QString manufacturer;
    QString serialNumber;
};
QList<SerialDeviceInfo> listSerialDevices();

}  // namespace platform
