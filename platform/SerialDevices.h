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
    bool operator==(const DeviceRoute&) const = default;
};
DeviceRoute traceDevice(const QString& device);

// What keeps a device path from serving as a serial line, as far as the system tells.
enum class DeviceProblem { None, Missing, NoAccess, NotATerminal };
struct DeviceProbe {
    DeviceProblem problem = DeviceProblem::None;
    QString group;  // the group that owns the device file, when access was refused
};
// Checks existence and access; with openToCheck also opens the device briefly to see whether
// it is a terminal at all.
DeviceProbe probeSerialDevice(const QString& device, bool openToCheck);

// The serial devices the system knows of, with what it tells about each (empty where unknown).
struct SerialDeviceInfo {
    QString path;
    QString description;
    QString manufacturer;
    QString serialNumber;
};
QList<SerialDeviceInfo> listSerialDevices();

}  // namespace platform
