/*
 * Pairs each serial device with its stable name and compares such pairs field by field.
 */
#include "app/NamedSerialDevices.h"

#include "platform/SerialDeviceIds.h"

bool operator==(const NamedSerialDevice& a, const NamedSerialDevice& b)
{
    return a.name == b.name && a.info.path == b.info.path && a.info.description == b.info.description &&
           a.info.manufacturer == b.info.manufacturer && a.info.serialNumber == b.info.serialNumber;
}

QList<NamedSerialDevice> PresentSerialDevices()
{
    const QHash<QString, QString> ids = platform::serialDeviceIds();
    QList<NamedSerialDevice> named;
    // A device whose path has no entry in ids is named by the path itself, so name is filled
    // either way.
    for (const platform::SerialDeviceInfo& device : platform::listSerialDevices())
        named.append({ids.value(device.path, device.path), device});
    return named;
}
