#include "framework/SerialDevices.h"

#include <QHash>

namespace {
QHash<QString, QString>& mappedDevices()
{
    static QHash<QString, QString> devices;
    return devices;
}
}  // namespace

QString AfxSerialDeviceForPortName(const QString& portName)
{
    const QString mapped = mappedDevices().value(portName);
    if (!mapped.isEmpty())
        return mapped;
    bool ok = false;
    const int number = portName.startsWith(QLatin1String("COM")) ? portName.mid(3).toInt(&ok) : 0;
    if (!ok || number < 1)
        return portName;
    return QStringLiteral("/dev/ttyS%1").arg(number - 1);
}

bool AfxIsPseudoTerminal(const QString& device) { return device.startsWith(QLatin1String("/dev/pts/")); }

void AfxSetPortDevice(const QString& portName, const QString& device)
{
    if (device.isEmpty())
        mappedDevices().remove(portName);
    else
        mappedDevices().insert(portName, device);
}
