#pragma once
// Which device stands behind a port name such as "COM1", and at which line rate.

#include <QString>

#include "acquisition/SampleFormat.h"
#include "platform/SerialFraming.h"

// COMn is /dev/ttyS(n-1) unless the port was mapped to another device for this process.
QString SerialDeviceForPortName(const QString& portName);

// The line a name given by the user stands for, fixed when it is given: COMn (in any case) is
// /dev/ttyS(n-1), a tcp:// or rfc2217:// address (its scheme in any case) stays as it is but for
// the scheme, lower-cased, a name without a slash is the device of that name under /dev, a
// relative path is taken from the current folder.
QString LineForGivenName(const QString& name);

// Maps a port name to a line for the rest of the process (COM1 through the --port option);
// an empty device restores the default. The device is kept as LineForGivenName has it.
void SetPortDevice(const QString& portName, const QString& device);

inline constexpr qint32 DEFAULT_BAUD_RATE = 9600;

// The line rate for a port name: DEFAULT_BAUD_RATE unless set for this process; 0 restores it.
qint32 SerialBaudRateForPortName(const QString& portName);
void SetPortBaudRate(const QString& portName, qint32 baudRate);

// The framing and flow control for a port name: 8N1 without flow control unless set for this
// process.
platform::SerialFraming SerialFramingForPortName(const QString& portName);
void SetPortFraming(const QString& portName, const platform::SerialFraming& framing);

// The samples a second set for a port name, for a device that does not send back to back; 0
// (the default, and what 0 or less restores) takes them from the line: its rate ÷ the bits of a
// character.
double SampleRateForPortName(const QString& portName);
void SetPortSampleRate(const QString& portName, double samplesPerSecond);

// How the bytes of a port name's line are taken as samples: Bytes unless set for this process.
SampleFormatSettings SampleFormatForPortName(const QString& portName);
void SetPortSampleFormat(const QString& portName, const SampleFormatSettings& settings);
