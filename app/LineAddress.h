#pragma once
// A line as the user types it, read as the line COM1 is set to.

#include <QString>

// The line text names: a device path (a relative one taken from the current folder), a bare
// device name (under /dev), COMn (/dev/ttyS(n-1)), tcp://HOST:PORT or rfc2217://HOST:PORT.
// Empty when it names none: nothing typed, another scheme, or a network address without a
// host or a port from 1 to 65535.
QString LineForAddress(const QString& text);
