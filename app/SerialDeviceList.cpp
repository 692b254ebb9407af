/*
 * Lists the serial devices as plain text, a line for each, or says in one sentence that there are
 * none.
 */
#include "app/SerialDeviceList.h"

#include <QStringList>

#include "platform/SerialDevices.h"

QString SerialDeviceList()
{
    const QList<platform::SerialDeviceInfo> devices = platform::listSerialDevices();
    if (devices.isEmpty())
        return QStringLiteral("No serial devices found.\n");
    QString text;
    for (const platform::SerialDeviceInfo& device : devices) {
        QStringList known;
        if (!device.description.isEmpty())
            known << device.description;
        if (!device.manufacturer.isEmpty())
            known << device.manufacturer;
        if (!device.serialNumber.isEmpty())
            known << QStringLiteral("serial number %1").arg(device.serialNumber);
        // Both texts go into one arg() call, so a percent sign in a path or description isn't
        // taken for a place marker. Example: "/dev/ttyS0: USB Serial, serial number 42".
        text += known.isEmpty() ? device.path : QStringLiteral("%1: %2").arg(device.path, known.join(QStringLiteral(", ")));
        text += QLatin1Char('\n');
    }
    return text;
}
