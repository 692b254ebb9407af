#pragma once
// Which device stands behind a port name such as "COM1".

#include <QString>

// COMn is /dev/ttyS(n-1) unless the port was mapped to another device for this process.
QString AfxSerialDeviceForPortName(const QString& portName);

// A pseudo-terminal's number is handed to the next terminal once its owner closes it: such a
// device is neither remembered nor taken up again after it vanished.
bool AfxIsPseudoTerminal(const QString& device);

// Maps a port name to a device for the rest of the process (COM1 through the --port option);
// an empty device restores the default.
void AfxSetPortDevice(const QString& portName, const QString& device);
