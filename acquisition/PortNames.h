#pragma once
// Which device stands behind a port name such as "COM1", and at which line rate.

#include <QString>

// COMn is /dev/ttyS(n-1) unless the port was mapped to another device for this process.
QString SerialDeviceForPortName(const QString& portName);

// Maps a port name to a device for the rest of the process (COM1 through the --port option);
// an empty device restores the default. The device is kept as the path it names now: a name
// without a slash under /dev, a relative path from the current folder.
void SetPortDevice(const QString& portName, const QString& device);

inline constexpr qint32 DEFAULT_BAUD_RATE = 9600;

// The line rate for a port name: DEFAULT_BAUD_RATE unless set for this process; 0 restores it.
qint32 SerialBaudRateForPortName(const QString& portName);
void SetPortBaudRate(const QString& portName, qint32 baudRate);
