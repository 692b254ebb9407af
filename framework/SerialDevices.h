#pragma once
// Which device stands behind a port name such as "COM1", at which line rate, and what the file
// system says about a device path.

#include <QList>
#include <QString>

// COMn is /dev/ttyS(n-1) unless the port was mapped to another device for this process.
QString AfxSerialDeviceForPortName(const QString& portName);

// A pseudo-terminal's number is handed to the next terminal once its owner closes it: such a
// device is neither remembered nor taken up again after it vanished.
bool AfxIsPseudoTerminal(const QString& device);

// Maps a port name to a device for the rest of the process (COM1 through the --port option);
// an empty device restores the default.
void AfxSetPortDevice(const QString& portName, const QString& device);

inline constexpr qint32 AFX_DEFAULT_BAUD_RATE = 9600;

// The line rate for a port name: AFX_DEFAULT_BAUD_RATE unless set for this process; 0 restores it.
qint32 AfxSerialBaudRateForPortName(const QString& portName);
void AfxSetPortBaudRate(const QString& portName, qint32 baudRate);

// Where a device path leads at this moment: the file at the end of its links, and each link on
// the way by identity, so that a link made anew is told from one that stayed as it was.
struct AfxDeviceRoute {
    QString target;  // empty while nothing is there
    QList<QString> links;
    bool operator==(const AfxDeviceRoute&) const = default;
};
AfxDeviceRoute AfxTraceDevice(const QString& device);

// What keeps a device path from serving as a serial line, as far as the system tells.
enum class AfxDeviceProblem { None, Missing, NoAccess, NotATerminal };
struct AfxDeviceProbe {
    AfxDeviceProblem problem = AfxDeviceProblem::None;
    QString group;  // the group that owns the device file, when access was refused
};
// Checks existence and access; with openToCheck also opens the device briefly to see whether
// it is a terminal at all.
AfxDeviceProbe AfxProbeSerialDevice(const QString& device, bool openToCheck);

// The serial devices the system knows of, with what it tells about each (empty where unknown).
struct AfxSerialDeviceInfo {
    QString path;
    QString description;
    QString manufacturer;
    QString serialNumber;
};
QList<AfxSerialDeviceInfo> AfxListSerialDevices();
