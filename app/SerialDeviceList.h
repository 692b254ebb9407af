#pragma once
// The answer to --list-ports.

#include <QString>

// One line per serial device present: its path, then what the system tells of it (description,
// maker, serial number) where it knows.
QString SerialDeviceList();
