#pragma once
// The serial devices present, each under the name a user would choose it by.

#include <QList>

#include "platform/SerialDevices.h"

struct NamedSerialDevice {
    // Its stable link under /dev/serial/by-id where it has one, so the same board is found again
    // in another socket; else its path.
    QString name;
    platform::SerialDeviceInfo info;
};

bool operator==(const NamedSerialDevice& a, const NamedSerialDevice& b);

// The devices the system knows of now, named by their links in /dev/serial/by-id.
QList<NamedSerialDevice> PresentSerialDevices();
